// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/About.h"
#include "dialogs/Settings.h"
#include "dialogs/Stat.h"
#include "drill/Gp.h"
#include "support/ProgramFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// What of the control's own rectangle can be seen: a child is cut off at the
// edges of every widget it sits in.
QRect VisiblePart(const QWidget* control)
{
    QRect visible = control->rect();
    for (const QWidget* outer = control->parentWidget(); outer; outer = outer->parentWidget()) {
        visible &= QRect(control->mapFrom(outer, QPoint(0, 0)), outer->size());
        if (outer->isWindow())
            break;
    }
    return visible;
}

// Sizes in pixels: the text's, with what the style adds where it counts, and
// what the control gives it.
struct Fit {
    QSize needed;
    QSize available;
};

QSize TextSize(const QFont& font, const QString& text)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.setHtml(text);
        return QSize(int(std::ceil(document.idealWidth())), int(std::ceil(document.size().height())));
    }
    return QFontMetrics(font).size(Qt::TextShowMnemonic, text);
}

Fit LabelFit(const QLabel* label)
{
    return {TextSize(label->font(), label->text()), (label->contentsRect() & VisiblePart(label)).size()};
}

// Buttons: the text starts where the style puts the contents, after the
// indicator and its spacing for check boxes and radio buttons.
Fit ButtonFit(const QAbstractButton* button, QStyle::SubElement contentsElement)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents = button->style()->subElementRect(contentsElement, &option, button);
    return {TextSize(button->font(), button->text()), (contents & VisiblePart(button)).size()};
}

// A group box's title sits on its top edge from where the style puts it, its
// rectangle padded on both sides of the text; it must end inside the box.
Fit GroupTitleFit(const QGroupBox* group)
{
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    const QSize text = TextSize(group->font(), group->title());
    const int padding = std::max(0, title.width() - text.width());
    const QRect visible = VisiblePart(group);
    return {QSize(title.left() + text.width() + padding, text.height()),
            QSize(visible.right() + 1, std::max(title.height(), 0))};
}

Fit FitOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return LabelFit(label);
    if (auto* box = qobject_cast<const QCheckBox*>(control))
        return ButtonFit(box, QStyle::SE_CheckBoxContents);
    if (auto* radio = qobject_cast<const QRadioButton*>(control))
        return ButtonFit(radio, QStyle::SE_RadioButtonContents);
    if (auto* button = qobject_cast<const QPushButton*>(control))
        return ButtonFit(button, QStyle::SE_PushButtonContents);
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return GroupTitleFit(group);
    return {};
}

// Every label, button and group box with a caption the user can see, named
// "Window.Control".
QList<QPair<QString, QWidget*>> CaptionedControls()
{
    QList<QPair<QString, QWidget*>> controls;
    for (const auto& [name, window] : ProgramWindows()) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const bool captioned = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)
                || qobject_cast<QGroupBox*>(control);
            // A control placed outside its window by design is never seen.
            if (captioned && !ShownText(control).isEmpty() && !control->objectName().isEmpty()
                && !VisiblePart(control).isEmpty())
                controls.append({name + "." + control->objectName(), control});
        }
    }
    return controls;
}

// The text drawn in black on white in the given font.
QImage Rendered(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(metrics.height(), metrics.height() / 2 + metrics.ascent(), text);
    return image;
}

// Summed darkness in units of fully black pixels.
double Ink(const QImage& image)
{
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    return ink;
}

// The widest run of blank columns between the first and the last inked one.
int WidestGap(const QImage& image)
{
    int widest = 0;
    int run = 0;
    bool inked = false;
    for (int x = 0; x < image.width(); ++x) {
        bool blank = true;
        for (int y = 0; y < image.height() && blank; ++y)
            blank = qGray(image.pixel(x, y)) > 200;
        if (!blank) {
            if (inked)
                widest = std::max(widest, run);
            inked = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return widest;
}

QFont Regular(QFont font)
{
    font.setBold(false);
    return font;
}

}   // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { program_.reset(); }

    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void everyWindowsCaptionsAreMeasured();
    void boldCaptionsCarryMoreInkThanRegular_data();
    void boldCaptionsCarryMoreInkThanRegular();
    void noteNamesInTheQuestionHaveNoGaps_data();
    void noteNamesInTheQuestionHaveNoGaps();

private:
    std::unique_ptr<ProgramFixture> program_;
};

// The windows are measured as the user sees them: shown once, so that the style
// sheet and the fonts are in force and the labels have sized themselves.
void FontsTest::initTestCase()
{
    program_ = std::make_unique<ProgramFixture>(true);
    for (const auto& [name, window] : ProgramWindows()) {
        window->show();
        QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(name));
        window->hide();
    }
}

void FontsTest::captionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const auto& [row, control] : CaptionedControls())
        QTest::newRow(qPrintable(row)) << row.section('.', 0, 0) << control->objectName();
}

void FontsTest::captionsFitTheirBoxes()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    const QWidget* widget = ProgramWindow(window)->findChild<QWidget*>(control);
    QVERIFY(widget);
    const Fit fit = FitOf(widget);
    QVERIFY2(!fit.needed.isEmpty(), "nothing measured");
    const QString caption = QString("%1.%2 \"%3\"").arg(window, control, ShownText(widget));
    QVERIFY2(fit.needed.width() <= fit.available.width(),
             qPrintable(QString("%1 needs %2 px wide, its box gives %3 px")
                            .arg(caption)
                            .arg(fit.needed.width())
                            .arg(fit.available.width())));
    QVERIFY2(fit.needed.height() <= fit.available.height(),
             qPrintable(QString("%1 needs %2 px high, its box gives %3 px")
                            .arg(caption)
                            .arg(fit.needed.height())
                            .arg(fit.available.height())));
}

// The table above is built by walking the windows; this keeps a walk that finds
// nothing from passing unnoticed.
void FontsTest::everyWindowsCaptionsAreMeasured()
{
    QStringList measured;
    for (const auto& [row, control] : CaptionedControls())
        measured << row;
    for (const char* row : {"Form1.Label1", "Form1.Label7", "Form1.Button2", "Form1.RadioGroup1", "Form2.Label1",
                            "Form3.CheckBox1", "Form3.GroupBox1", "Form3.Button1", "Form4.Label4"})
        QVERIFY2(measured.contains(row), row);
    const auto items = Form3->RadioGroup3->findChildren<QRadioButton*>();
    QVERIFY(!items.isEmpty());
    QVERIFY(measured.contains("Form3." + items.first()->objectName()));
}

void FontsTest::boldCaptionsCarryMoreInkThanRegular_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("tonic caption") << "Form1"
                                   << "Label1"
                                   << "Тоника:";
    QTest::newRow("asked item caption") << "Form1"
                                        << "Label2"
                                        << "Ступень:";
    QTest::newRow("question line") << "Form1"
                                   << "Label7"
                                   << "C : 5 = ?";
    QTest::newRow("statistics caption") << "Form4"
                                        << "Label1"
                                        << "Время сессии:";
    QTest::newRow("statistics value") << "Form4"
                                      << "Label5"
                                      << "12:34";
}

void FontsTest::boldCaptionsCarryMoreInkThanRegular()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, text);
    const QWidget* widget = ProgramWindow(window)->findChild<QWidget*>(control);
    QVERIFY(widget);
    const QFont bold = widget->font();
    QVERIFY(bold.bold());
    QCOMPARE(QFontInfo(bold).family(), QString("Tahoma"));

    const double boldInk = Ink(Rendered(bold, text));
    const double regularInk = Ink(Rendered(Regular(bold), text));
    QVERIFY(regularInk > 0);
    const double ratio = boldInk / regularInk;
    qInfo("%s.%s \"%s\" at %d px: ink bold %.1f, regular %.1f, ratio %.2f", qPrintable(window), qPrintable(control),
          qPrintable(text), QFontInfo(bold).pixelSize(), boldInk, regularInk, ratio);
    QVERIFY2(ratio >= 1.25, qPrintable(QString("bold is not bold: ratio %1").arg(ratio, 0, 'f', 2)));
}

void FontsTest::noteNamesInTheQuestionHaveNoGaps_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("degrees") << "2#/3b";
    QTest::newRow("upper degrees") << "6#/7b";
    QTest::newRow("notes") << "C#/Db";
}

// The question line is bold; its note names must not fall apart where the
// regular face keeps them together.
void FontsTest::noteNamesInTheQuestionHaveNoGaps()
{
    QFETCH(QString, text);
    const QFont bold = Form1->Label7->font();
    const int boldGap = WidestGap(Rendered(bold, text));
    const int regularGap = WidestGap(Rendered(Regular(bold), text));
    QVERIFY2(
        boldGap <= regularGap,
        qPrintable(QString("\"%1\": widest gap %2 px bold, %3 px regular").arg(text).arg(boldGap).arg(regularGap)));
}

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"
