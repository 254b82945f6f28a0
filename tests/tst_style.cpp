// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AmethystStyle.h"
#include "app/StyleManager.h"
#include "support/FakeDesktop.h"
#include "support/WithoutResources.h"

#include <QtTest>

#include <optional>

// Checks what StyleManager::TrySetStyle does with a style it can set and with one it cannot, on a
// fake desktop that collects the error boxes. A found style must also become the application's
// style and bring its palette. A failed search runs twice, with true and then with false, and may
// leave one box in all.
class StyleTest : public QObject {
    Q_OBJECT

private slots:
    void styleIsFoundIgnoringCase();
    void missingStyleShowsItsBoxOnce_data();
    void missingStyleShowsItsBoxOnce();
};

void StyleTest::styleIsFoundIgnoringCase()
{
    FakeDesktopScope desktop;
    QVERIFY(StyleManager::TrySetStyle("amethyst KAMRI", true));
    QVERIFY(qobject_cast<AmethystStyle*>(QApplication::style()));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor("#f1ecf8"));
    QVERIFY(desktop->errors.isEmpty());
    // The application's style outlives this test, so a plain one goes back in its place.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void StyleTest::missingStyleShowsItsBoxOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("resources");
    QTest::newRow("a name no style has") << "Amethyst" << true;
    QTest::newRow("the program's style, its resources lost") << "Amethyst Kamri" << false;
}

void StyleTest::missingStyleShowsItsBoxOnce()
{
    QFETCH(QString, name);
    QFETCH(bool, resources);
    FakeDesktopScope desktop;
    QApplication::setStyle(QStringLiteral("Fusion"));
    bool found = true;
    bool foundQuietly = true;
    {
        // The optional makes the loss only in the rows that ask for it, and the block ends it
        // before the checks run.
        std::optional<WithoutResources> lost;
        if (!resources)
            lost.emplace();
        found = StyleManager::TrySetStyle(name, true);
        foundQuietly = StyleManager::TrySetStyle(name, false);
    }
    QVERIFY(!found);
    QVERIFY(!foundQuietly);
    // Two failed calls, one box: the call with false adds none.
    QCOMPARE(desktop->errors.size(), 1);
    QCOMPARE(desktop->errors[0].text, QString("Style '%1' not found").arg(name));
    QVERIFY(!qobject_cast<AmethystStyle*>(QApplication::style()));
}

QTEST_MAIN(StyleTest)
#include "tst_style.moc"
