// SPDX-License-Identifier: GPL-3.0-or-later
// Brings the program up exactly as it starts and grabs each of its windows to a
// PNG file in the folder given as the first argument.
#include "app/Application.h"
#include "dialogs/About.h"
#include "dialogs/MicrophoneCheck.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "memory/Journal.h"
#include "memory/StorageFault.h"
#include "progress/ProgressWindow.h"
#include "startup/Startup.h"
#include "support/DrillDriver.h"
#include "support/FixtureJournal.h"
#include "support/PrivatePulseServer.h"
#include "support/ScriptedDrawsDesktop.h"
#if LADOVIK_SING
#include "support/SinkFeeder.h"
#include "support/SungSounds.h"
#endif
#include "support/UserFolders.h"
#include "tables/NameTables.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <deque>

namespace {

// A new text is laid out by events still queued: the window is grabbed once
// they are handled, so that no line is drawn at its old width.
void Grab(QWidget& window, const QString& folder, const QString& name)
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (window.layout())
            window.layout()->activate();
    }
    window.grab().save(QDir(folder).filePath(name + ".png"));
}

void GrabDialog(QWidget& dialog, const QString& folder, const QString& name)
{
    dialog.show();
    Grab(dialog, folder, name);
    dialog.hide();
}

// Answers the posed question wrongly, as a user would by a click.
void AnswerWrongly()
{
    const int right = RightAnswerToShownQuestion();
    Form1->Keypad()[(right + 1) % PitchClassCount]->click();
}

// The menu as it opens from the menu bar, and a tooltip as it shows over a key.
void GrabPopups(const QString& folder)
{
    QMenu& menu = *Form1->PopupMenu1;
    menu.popup(Form1->mapToGlobal(QPoint(20, 20)));
    menu.setActiveAction(menu.actions().value(0));
    Grab(menu, folder, "menu");
    menu.hide();
    QPushButton& key = *Form1->Keypad()[0];
    QToolTip::showText(key.mapToGlobal(QPoint(4, 4)), key.toolTip(), &key);
    for (QWidget* popup : QApplication::topLevelWidgets())
        if (popup->inherits("QTipLabel") && popup->isVisible())
            Grab(*popup, folder, "tooltip");
    QToolTip::hideText();
}

// The settings with "Лад:" open: the list is a window of its own, drawn over
// the dialog where it opens.
void GrabModeList(const QString& folder)
{
    Form3->show();
    QComboBox& box = *Form3->ComboBox2;
    box.setCurrentIndex(int(ScaleMode::Dorian));
    box.showPopup();
    QCoreApplication::processEvents();
    QPixmap shot = Form3->grab();
    for (QWidget* popup : QApplication::topLevelWidgets())
        if (popup->isVisible() && popup->isAncestorOf(box.view())) {
            QPainter painter(&shot);
            painter.drawPixmap(popup->mapToGlobal(QPoint()) - Form3->mapToGlobal(QPoint()), popup->grab());
        }
    shot.save(QDir(folder).filePath("settings-mode.png"));
    box.hidePopup();
    box.setCurrentIndex(int(ScaleMode::Major));
    Form3->hide();
}

#if LADOVIK_SING
// Sung answers, on a private audio server whose null sink's monitor is the
// microphone, with an E4 12 cents sharp sung into it: the settings' group on,
// the drill window's indicator in the session running, the check window.
void GrabSinging(const QString& folder)
{
    PrivatePulseServer server({QStringLiteral("set-default-source capture.monitor")});
    SinkFeeder singer(server.Address(), QStringLiteral("capture"));
    if (!server.Failure().isEmpty() || !singer.Failure().isEmpty()) {
        qWarning("no audio server for the sung answers' pictures");
        return;
    }
    SungSounds::Note note;
    note.hz = SungSounds::NoteHz(64);
    note.detuneCents = 12;
    note.vibratoCents = 5;
    note.ms = 1500;
    Form3->CheckBox12->setChecked(true);
    GrabDialog(*Form3, folder, "settings-voice");
    // The microphone opened with the option, the session running; a null
    // sink's monitor hands its first blocks over late.
    QTest::qWait(2500);
    singer.Play(SungSounds::Sung(note, SinkFeeder::Rate, 1));
    QTest::qWait(1000);
    Grab(*Form1, folder, "drill-voice");
    QTest::qWait(1000);
    singer.Play(SungSounds::Sung(note, SinkFeeder::Rate, 2));
    QTimer::singleShot(1200, [folder] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* check = qobject_cast<MicrophoneCheck*>(window); check && check->isVisible()) {
                Grab(*check, folder, "microphone-check");
                check->close();
            }
    });
    Form3->Button5->click();
    Form3->CheckBox12->setChecked(false);
}
#endif

}   // namespace

int main(int argc, char* argv[])
{
    ReportingApplication application(argc, argv);
    // A month of practice in user folders of the tool's own, for the progress window.
    const UserFolders folders;
    WriteFixtureJournal(Journal::FilePath(), 1800, 30);
    // A tonic draw (the fixed tonic C is kept) and the question: the degree three
    // semitones up, "2#/3b", whose slash shows how the bold line is spaced.
    InstallDesktop(std::make_unique<ScriptedDrawsDesktop>(std::deque<int>{5, 3}));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);

    QTimer::singleShot(300, [folder] {
        Grab(*Form1, folder, "drill-window");
        Form1->Button1->click();
        Grab(*Form1, folder, "drill-question");
        // The same question asked only by ear.
        Form3->CheckBox7->setChecked(true);
        Form3->CheckBox8->setChecked(true);
        Grab(*Form1, folder, "drill-by-ear");
        Form3->CheckBox8->setChecked(false);
        AnswerWrongly();
        Grab(*Form1, folder, "drill-wrong-answer");
        Form1->ShowJournalTrouble(FaultCause(StorageFault::DiskFull));
        Grab(*Form1, folder, "drill-journal-not-kept");
        Form1->ShowJournalTrouble(QString());
        Form1->ComboBox1->Mark(QStringLiteral("Тоника не распознана"));
        Grab(*Form1, folder, "drill-tonic-marked");
        Form1->ComboBox1->SetItemIndex(0);
        GrabPopups(folder);
        Form3->CheckBox6->setChecked(true);   // shows checked boxes too, and "only by ear" enabled
        GrabDialog(*Form3, folder, "settings");
        GrabModeList(folder);
        Form4->WriteFigures("02:05", {7, 3});
        GrabDialog(*Form4, folder, "statistics");
        GrabDialog(*Form2, folder, "about");
#if LADOVIK_SING
        GrabSinging(folder);
#endif
        Form1->JournalItem->trigger();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<ProgressWindow*>(window); progress && progress->isVisible()) {
                progress->PeriodBox->setCurrentIndex(int(Period::Month));
                QCoreApplication::processEvents();
                Grab(*progress, folder, "progress");
                progress->close();
            }
        Form1->close();
    });
    return RunProgram();
}
