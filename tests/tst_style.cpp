// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StyleManager.h"
#include "support/FakeDesktop.h"

#include <QTemporaryDir>
#include <QtTest>

class StyleTest : public QObject {
    Q_OBJECT

private slots:
    void styleIsFoundIgnoringCase();
    void missingStyleShowsItsBoxOnce();
};

void StyleTest::styleIsFoundIgnoringCase()
{
    FakeDesktopScope desktop;
    QVERIFY(StyleManager::TrySetStyle("amethyst KAMRI", true));
    QVERIFY(qApp->styleSheet().contains("QPushButton"));
    QVERIFY(desktop->errors.isEmpty());
    qApp->setStyleSheet(QString());
}

void StyleTest::missingStyleShowsItsBoxOnce()
{
    FakeDesktopScope desktop;
    QTemporaryDir empty;
    const QString folder = StyleManager::Folder();
    StyleManager::SetFolder(empty.path());
    const bool found = StyleManager::TrySetStyle("Amethyst Kamri", true);
    const bool foundQuietly = StyleManager::TrySetStyle("Amethyst Kamri", false);
    StyleManager::SetFolder(folder);
    QVERIFY(!found);
    QVERIFY(!foundQuietly);
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString("Style 'Amethyst Kamri' not found"));
}

QTEST_MAIN(StyleTest)
#include "tst_style.moc"
