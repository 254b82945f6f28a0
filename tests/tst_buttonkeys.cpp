// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Checks that Return, Enter and Space click the button that has the focus, in a plain window and
// in a dialog alike, while Ctrl+Return does not. Each row builds a fresh window with two buttons,
// sends one key to the focused one and counts the clicks on both. The key is then sent again with
// the button disabled, which must add no click.
class ButtonKeysTest : public QObject {
    Q_OBJECT

private slots:
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
};

void ButtonKeysTest::enterClicksTheFocusedButton_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    for (const bool inDialog : {false, true}) {
        const char* where = inDialog ? "in a dialog" : "in a window";
        QTest::addRow("Return, %s", where) << inDialog << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::addRow("Enter, %s", where) << inDialog << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::addRow("Space, %s", where) << inDialog << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::addRow("Ctrl+Return, %s", where) << inDialog << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    }
}

void ButtonKeysTest::enterClicksTheFocusedButton()
{
    QFETCH(bool, inDialog);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    // Runs again for each row within one process, so it has to bear repeated calls.
    Application::Initialize();
    std::unique_ptr<QWidget> window(inDialog ? new QDialog : new QWidget);
    auto* other = new QPushButton("other", window.get());
    auto* button = new QPushButton("button", window.get());
    other->setAutoDefault(false);   // as the designs have it: no default button
    button->setAutoDefault(false);
    button->move(0, 40);
    window->show();
    // A widget gets the keyboard focus only in an active window, so setFocus() comes after this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    button->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy otherClicked(other, &QPushButton::clicked);

    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
    // The other button shows that the key goes to the focused button and not to whichever comes
    // first.
    QCOMPARE(otherClicked.count(), 0);

    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(ButtonKeysTest)
#include "tst_buttonkeys.moc"
