// SPDX-License-Identifier: GPL-3.0-or-later
#include "AmethystStyle.h"

#include "platform/PixelImage.h"
#include "widgets/ComboBox.h"
#include "widgets/UpDown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QIconEngine>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

namespace {

namespace Colour {
    // Only tool tips take this colour; other text keeps the base palette's colour unless it is
    // disabled or drawn selected.
    const QColor Text(0x24, 0x1a, 0x33);
    const QColor Face(0xf1, 0xec, 0xf8);
    const QColor MenuBar(0xe6, 0xdc, 0xf3);
    const QColor MenuBarLine(0xcb, 0xb9, 0xe6);
    const QColor Accent(0x7b, 0x4f, 0xbf);
    const QColor AccentDark(0x5e, 0x3a, 0x9c);
    const QColor MenuFace(0xfa, 0xf7, 0xfd);
    const QColor MenuFrame(0xa8, 0x8b, 0xd3);
    const QColor ButtonTop(0xfb, 0xf8, 0xfe);
    const QColor ButtonBottom(0xe4, 0xd8, 0xf3);
    const QColor ButtonBorder(0x9a, 0x7c, 0xc9);
    const QColor HoverBottom(0xd9, 0xc7, 0xf0);
    const QColor Pressed(0xc9, 0xb2, 0xea);
    const QColor DisabledText(0x8f, 0x82, 0x9f);
    const QColor DisabledFace(0xec, 0xe7, 0xf2);
    const QColor DisabledBorder(0xd3, 0xca, 0xdf);
    const QColor GroupFrame(0xc3, 0xaf, 0xe0);
    const QColor GroupFrameDisabled(0xdd, 0xd5, 0xe8);
    const QColor GroupTitleDisabled(0xab, 0x9f, 0xbb);
    const QColor IndicatorBorder(0x8f, 0x6f, 0xc2);
    const QColor IndicatorBorderDisabled(0xcf, 0xc4, 0xde);
    const QColor IndicatorFaceDisabled(0xf3, 0xef, 0xf8);
    const QColor IndicatorDotDisabled(0xbf, 0xb0, 0xd6);
    const QColor EditFocus(0x6a, 0x3f, 0xb0);
    const QColor EditDisabled(0xee, 0xe9, 0xf4);
    const QColor Marked(0xc0, 0x18, 0x2c);
    const QColor MarkedFace(0xfd, 0xe8, 0xea);
}   // namespace Colour

// Create looks for both names, and Image derives the double-size name from the ".pixels" in them,
// so a renamed image must keep that ending.
const QString CheckImage = QStringLiteral(":/icons/check.pixels");
const QString ArrowImage = QStringLiteral(":/icons/arrow-down.pixels");
// The size the arrow is drawn at, whatever the image's own size: drawPixmap stretches the image
// into a rectangle of this size.
const QSize ArrowSize(7, 5);

constexpr int IndicatorSize = 15;   // a 13-pixel face in a one-pixel border
constexpr int IndicatorLabelSpacing = 6;
constexpr int DropDownWidth = 15;   // a one-pixel line and a 14-pixel face
constexpr int EditPadding = 3;
// Added to a combo box's width in sizeFromContents but not taken off its edit field, so the field
// ends up two pixels wider than the text it was measured for.
constexpr int TextToDropDown = 2;
constexpr int GroupTitleLeft = 8;
constexpr int GroupTitlePadding = 3;
// How far the frame starts below the top of the box, so that its upper line passes behind the
// title instead of above it.
constexpr int GroupMarginTop = 7;
constexpr int GroupPaddingTop = 4;
constexpr int TitleIndent = 2;   // the base style's margin before a title's first letter

bool Enabled(const QStyleOption& option)
{
    return option.state & QStyle::State_Enabled;
}

// A one-pixel border round `rect`, its corners rounded by `radius`, the inside
// filled with `fill`.
void DrawBox(QPainter& painter, const QRect& rect, int radius, const QBrush& fill, const QColor& border)
{
    // Saved and restored so that pen, brush and antialiasing are left as the caller had them;
    // several callers go on drawing with the same painter.
    painter.save();
    // Only rounded corners need smoothing; square boxes are drawn without it.
    painter.setRenderHint(QPainter::Antialiasing, radius > 0);
    // The pen is centred on the path, so half a pixel inwards puts the line wholly on the
    // outermost pixels. A 15-pixel box at 0 gets a path from 0.5 to 14.5, and its line covers
    // pixels 0 and 14.
    const QRectF edge = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    if (radius > 0)
        painter.drawRoundedRect(edge, radius, radius);
    else
        painter.drawRect(edge);
    painter.restore();
}

// From the first row inside a one-pixel border to the last.
QLinearGradient Vertical(const QRect& rect, const QColor& top, const QColor& bottom)
{
    // QRect::bottom() is the last row itself, not the one after it. For a rectangle at 0 that is
    // 20 high, the gradient runs from 1 to 19, which spans rows 1 to 18, the ones between the
    // borders.
    QLinearGradient gradient(QPointF(0, rect.top() + 1), QPointF(0, rect.bottom()));
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QRect Centred(const QSize& size, const QRect& within)
{
    // Odd remainders round down: the 7 by 5 arrow in a 15 by 20 space is offset by 4 and 7.
    return QRect(within.topLeft() + QPoint((within.width() - size.width()) / 2, (within.height() - size.height()) / 2),
                 size);
}

// The image at the painter's scale: its double-size copy where the screen's
// pixels are finer.
const QPixmap& Image(QPixmap (&scales)[2], const QString& path, const QPainter& painter)
{
    // A painter without a device counts as standard scale. Any ratio above 1 takes the double-size
    // copy.
    const bool fine = painter.device() && painter.device()->devicePixelRatio() > 1;
    // The bool serves as the index: 0 for the standard image, 1 for the double-size one. Each is
    // cached apart, so a window moved between screens of different scale does not cause a new read
    // each time.
    QPixmap& image = scales[fine];
    if (image.isNull()) {
        image = ReadPixelImage(fine ? QString(path).replace(QStringLiteral(".pixels"), QStringLiteral("@2x.pixels"))
                                    : path);
        // With a ratio of 2 the larger copy counts as half its pixel size in painter units.
        image.setDevicePixelRatio(fine ? 2 : 1);
    }
    return image;
}

// Stands for one of the base style's icons and reads its files when it is first
// drawn: the base reads them as it is asked, the menu bar asks for one it shows
// only when its items do not fit, and reading an icon file asks every image
// plugin installed what the file is.
class DeferredIcon : public QIconEngine {
public:
    // The style is held by plain reference, so it must outlive the icon and its clones. The widget
    // may go earlier: the QPointer then turns null, and the base style is asked without a widget.
    DeferredIcon(const QStyle& style, QStyle::StandardPixmap icon, const QWidget* widget)
        : style_(style)
        , icon_(icon)
        , widget_(widget)
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    // A clone carries the request but not the icon already read, so it asks the base style again
    // at its own first use.
    QIconEngine* clone() const override { return new DeferredIcon(style_, icon_, widget_); }

private:
    // Every drawing and measuring call comes through here, so whichever is first triggers the
    // read. A null answer from the base style is not remembered as an answer: the next call asks
    // again.
    const QIcon& Icon()
    {
        if (read_.isNull())
            read_ = style_.standardIcon(icon_, nullptr, widget_);
        return read_;
    }

    const QStyle& style_;
    const QStyle::StandardPixmap icon_;
    const QPointer<const QWidget> widget_;
    QIcon read_;
};

// Looks at the direct parent only; a button nested deeper inside an UpDown is not recognised.
bool InUpDown(const QWidget* widget)
{
    return widget && qobject_cast<const UpDown*>(widget->parentWidget());
}

// For null, a QLineEdit or a plain QComboBox the cast gives null and the answer is false, so only
// the program's own ComboBox can appear marked.
bool IsMarked(const QWidget* widget)
{
    const auto* box = qobject_cast<const ComboBox*>(widget);
    return box && box->IsMarked();
}

}   // namespace

AmethystStyle* AmethystStyle::Create()
{
    // Checked up front because the images are not read until something is drawn, too late to
    // choose another style. Only the standard-scale names are looked for.
    if (!QFile::exists(CheckImage) || !QFile::exists(ArrowImage))
        return nullptr;
    return new AmethystStyle;
}

// QProxyStyle takes ownership of the Fusion style. Whatever the overrides do not handle themselves
// they pass to QProxyStyle, and so to Fusion.
AmethystStyle::AmethystStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QPalette AmethystStyle::standardPalette() const
{
    // Starts from Fusion's palette, so roles not set below keep its colours.
    QPalette palette = baseStyle()->standardPalette();
    palette.setColor(QPalette::Window, Colour::Face);
    // The face's brightest channel is 248 of 255, so raising it by 15 or 7 percent passes the
    // limit, and QColor takes the excess off the saturation instead. Light comes out white and
    // Midlight nearly so.
    palette.setColor(QPalette::Light, Colour::Face.lighter(115));
    palette.setColor(QPalette::Midlight, Colour::Face.lighter(107));
    // darker(150) divides the brightness by 1.5, taking 248 to about 165; darker(300) divides it
    // by 3.
    palette.setColor(QPalette::Dark, Colour::Face.darker(150));
    palette.setColor(QPalette::Shadow, Colour::Face.darker(300));
    // Only the disabled group changes; active and inactive text stay as Fusion has them.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Colour::DisabledText);
    palette.setColor(QPalette::ToolTipBase, Colour::MenuFace);
    palette.setColor(QPalette::ToolTipText, Colour::Text);
    return palette;
}

void AmethystStyle::polish(QPalette& palette)
{
    // Replaces the palette outright: colours the caller had set in it are lost.
    palette = standardPalette();
}

void AmethystStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Edits and lists select in the accent colour; everything else keeps the base's.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)
        || qobject_cast<QAbstractItemView*>(widget)) {
        // Works on a copy of the widget's present palette, so only the two selection roles change.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Highlight, Colour::Accent);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        widget->setPalette(palette);
    }
    // With this attribute Qt repaints the widget as the mouse enters and leaves. Without it the
    // hover faces of the button panels would not appear or vanish in time.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QMenu*>(widget) || InUpDown(widget))
        widget->setAttribute(Qt::WA_Hover);
}

void AmethystStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
        DrawButtonPanel(*option, *painter);
        return;
    case PE_PanelButtonTool:
        // Only the buttons of an UpDown are drawn here; other tool buttons keep Fusion's panel.
        if (InUpDown(widget)) {
            DrawToolButtonPanel(*option, *painter);
            return;
        }
        break;
    case PE_FrameFocusRect:
        // The keyboard's place on a radio button or check box: a dotted frame
        // round the caption. Buttons show it by their border.
        if (qobject_cast<const QPushButton*>(widget))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Colour::AccentDark, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    case PE_IndicatorRadioButton:
        DrawRadioIndicator(*option, *painter);
        return;
    case PE_IndicatorCheckBox:
        DrawCheckIndicator(*option, *painter);
        return;
    case PE_PanelLineEdit:
        if (widget && qobject_cast<const QComboBox*>(widget->parentWidget()))
            return;   // the box draws its own frame round it
        DrawEditFrame(*option, *painter, widget);
        return;
    // Nothing to draw: PE_PanelLineEdit has painted face and border together, and the base's frame
    // would cover that border.
    case PE_FrameLineEdit:
        return;
    case PE_FrameGroupBox:
        // No fill, so the line alone is drawn and the window's face shows through the box.
        DrawBox(*painter, option->rect, 4, Qt::NoBrush,
                Enabled(*option) ? Colour::GroupFrame : Colour::GroupFrameDisabled);
        return;
    case PE_PanelMenu:
    case PE_FrameMenu:
        DrawBox(*painter, option->rect, 0, Colour::MenuFace, Colour::MenuFrame);
        return;
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, Colour::MenuBar);
        // Painted after the fill, on the last row inside the rectangle. Menu bar items and the
        // empty area both come through this case, which gives them one continuous line.
        painter->fillRect(QRect(option->rect.left(), option->rect.bottom(), option->rect.width(), 1),
                          Colour::MenuBarLine);
        return;
    case PE_PanelTipLabel:
        DrawBox(*painter, option->rect, 0, Colour::MenuFace, Colour::MenuFrame);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AmethystStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    switch (element) {
    case CE_MenuBarItem:
        DrawMenuBarItem(*option, *painter, widget);
        return;
    case CE_MenuBarEmptyArea:
        drawPrimitive(PE_PanelMenuBar, option, painter, widget);
        return;
    case CE_MenuItem:
        DrawMenuItem(*option, *painter, widget);
        return;
    case CE_CheckBoxLabel: {
        // The caption stands a pixel into its place, clear of the focus frame.
        QStyleOptionButton shifted = *qstyleoption_cast<const QStyleOptionButton*>(option);
        shifted.rect.translate(1, 0);
        QProxyStyle::drawControl(element, &shifted, painter, widget);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AmethystStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    switch (control) {
    // Paints the frame and the drop-down part only; the current item's text is a separate control
    // element, which goes to the base style.
    case CC_ComboBox:
        DrawComboBox(*option, *painter, widget);
        return;
    case CC_GroupBox:
        DrawGroupBox(*option, *painter, widget);
        return;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect AmethystStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                    const QWidget* widget) const
{
    const QRect rect = option->rect;
    if (control == CC_ComboBox) {
        switch (subControl) {
        case SC_ComboBoxArrow:
            // In a box 100 wide at 0, right() is 99, so the arrow part covers 84 to 98 and leaves
            // column 99 to the border. In a right-to-left layout visualRect mirrors it to 1 to 15.
            return visualRect(option->direction, rect,
                              QRect(rect.right() - DropDownWidth, rect.top() + 1, DropDownWidth, rect.height() - 2));
        case SC_ComboBoxEditField:
            // In the same 100-pixel box the field covers 4 to 80: one pixel of border and three of
            // padding before it, and three of padding between it and the arrow part at 84. Any
            // change here has to be matched in sizeFromContents.
            return visualRect(option->direction, rect,
                              QRect(rect.left() + 1 + EditPadding, rect.top() + 1,
                                    rect.width() - 2 - 2 * EditPadding - DropDownWidth, rect.height() - 2));
        case SC_ComboBoxFrame:
            return rect;
        default:
            break;
        }
    }
    if (control == CC_GroupBox) {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        const QFontMetrics metrics = option->fontMetrics;
        switch (subControl) {
        case SC_GroupBoxLabel: {
            // An option of another type has no title to measure and gives a label of no width.
            const int width = box ? metrics.horizontalAdvance(box->text) : 0;
            return visualRect(
                option->direction, rect,
                QRect(rect.left() + GroupTitleLeft + GroupTitlePadding, rect.top(), width, metrics.height()));
        }
        case SC_GroupBoxFrame:
            return rect.adjusted(0, GroupMarginTop, 0, 0);
        case SC_GroupBoxContents:
            // The contents start 12 pixels down: 7 to the frame, 1 for its line and 4 of padding.
            // The other sides give up just the pixel of the line.
            return rect.adjusted(1, GroupMarginTop + 1 + GroupPaddingTop, -1, -1);
        default:
            break;
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QSize AmethystStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                      const QWidget* widget) const
{
    switch (type) {
    case CT_PushButton:
        // Two pixels of padding and one of border at each side, one and one above and below: 6
        // wider and 4 higher than the contents.
        return contentsSize + QSize(2 * (2 + 1), 2 * (1 + 1));
    case CT_CheckBox:
    case CT_RadioButton:
        // A caption of 80 by 13 gives 101 by 15: the indicator and the gap add 21 to the width,
        // and the height never falls below the indicator's.
        return QSize(IndicatorSize + IndicatorLabelSpacing + contentsSize.width(),
                     qMax(IndicatorSize, contentsSize.height()));
    case CT_LineEdit:
        // The counterpart of SE_LineEditContents, which takes the same four pixels off each side
        // and one off top and bottom.
        return contentsSize + QSize(2 + 2 * EditPadding, 2);
    case CT_ComboBox:
        // Adds 25 to the width, where the edit field takes off 23. Text 60 wide gives a box of 85
        // and a field of 62.
        return contentsSize + QSize(2 + 2 * EditPadding + TextToDropDown + DropDownWidth, 2);
    case CT_MenuBarItem:
        return contentsSize + QSize(20, 6);
    case CT_MenuItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Separators keep the base's size, just as DrawMenuItem leaves drawing them to the base.
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
            break;
        // The 38 and 8 are the margins DrawMenuItem takes off again, 16 and 22 across, 4 and 4
        // down. If one side changes without the other, the text is cut or loosely placed.
        return QSize(contentsSize.width() + 38, option->fontMetrics.height() + 8);
    }
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

QRect AmethystStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    switch (element) {
    case SE_LineEditContents:
        if (widget && qobject_cast<const QComboBox*>(widget->parentWidget()))
            break;   // placed by the box
        return option->rect.adjusted(1 + EditPadding, 1, -1 - EditPadding, -1);
    case SE_CheckBoxContents:
    case SE_RadioButtonContents:
        // Cuts indicator and gap off the left, then mirrors the result for right-to-left layouts,
        // where the indicator stands on the right.
        return visualRect(option->direction, option->rect,
                          option->rect.adjusted(IndicatorSize + IndicatorLabelSpacing, 0, 0, 0));
    case SE_CheckBoxFocusRect:
    case SE_RadioButtonFocusRect: {
        // Round the caption, a little wider on its left.
        const SubElement contents = element == SE_CheckBoxFocusRect ? SE_CheckBoxContents : SE_RadioButtonContents;
        const QRect caption = QProxyStyle::subElementRect(element, option, widget);
        const QRect around = subElementRect(contents, option, widget);
        // Starts three pixels before the contents and keeps the caption's own right edge. With
        // contents from 21 and a caption ending at 80, it starts at 18 and is 63 wide, so it ends
        // at 80 again.
        return QRect(around.left() - 3, caption.top(), caption.right() - around.left() + 4, caption.height());
    }
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

int AmethystStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    // Has to agree with the drawing and size code, which use the same constant directly rather
    // than asking for this metric.
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return IndicatorSize;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return IndicatorLabelSpacing;
    case PM_MenuPanelWidth:
        // Room for the one-pixel frame that PE_PanelMenu draws.
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 3;
    // Without margins the items reach the edges of the bar, so the bottom line painted under each
    // of them runs on into the empty area's.
    case PM_MenuBarPanelWidth:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
        return 0;
    case PM_ComboBoxFrameWidth:
    case PM_DefaultFrameWidth:
        // One pixel matches the border DrawEditFrame draws. Other widgets, and calls without a
        // widget, keep the base's width.
        if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget))
            return 1;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QIcon AmethystStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // An option belongs to the caller and may be gone by the time the icon is first drawn, so only
    // requests without one can be put off.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    // QIcon takes ownership of the engine. The engine is given the base style, not this one: asked
    // through here again, each read would only produce another deferred icon, without end.
    return QIcon(new DeferredIcon(*baseStyle(), icon, widget));
}

int AmethystStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    // A combo box's list opens below it as a plain list, not placed over the
    // current item.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AmethystStyle::DrawButtonPanel(const QStyleOption& option, QPainter& painter) const
{
    const QRect rect = option.rect;
    // The order of the tests ranks the states: disabled hides everything else, and pressed or
    // checked hides hover and focus.
    if (!Enabled(option)) {
        DrawBox(painter, rect, 3, Colour::DisabledFace, Colour::DisabledBorder);
        return;
    }
    if (option.state & (State_Sunken | State_On)) {
        DrawBox(painter, rect, 3, Colour::Pressed, Colour::AccentDark);
        return;
    }
    const bool hover = option.state & State_MouseOver;
    const QLinearGradient face = hover ? Vertical(rect, Qt::white, Colour::HoverBottom)
                                       : Vertical(rect, Colour::ButtonTop, Colour::ButtonBottom);
    // Focus outranks hover for the border, while the face still shows the hover, so a focused
    // button under the mouse shows both.
    const QColor border = option.state & State_HasFocus ? Colour::AccentDark
        : hover                                         ? Colour::Accent
                                                        : Colour::ButtonBorder;
    DrawBox(painter, rect, 3, face, border);
}

void AmethystStyle::DrawToolButtonPanel(const QStyleOption& option, QPainter& painter) const
{
    // A button held down under the mouse carries both flags; testing the pressed one first lets it
    // show.
    const QColor face = option.state & State_Sunken ? Colour::Pressed
        : option.state & State_MouseOver            ? Colour::HoverBottom
                                                    : Colour::MenuBar;
    DrawBox(painter, option.rect, 0, face, Colour::MenuFrame);
}

void AmethystStyle::DrawRadioIndicator(const QStyleOption& option, QPainter& painter) const
{
    const bool enabled = Enabled(option);
    // The size is fixed and counted from the top-left corner, so a larger rectangle does not
    // stretch the indicator.
    const QRect rect(option.rect.topLeft(), QSize(IndicatorSize, IndicatorSize));
    const QColor face = enabled ? QColor(Qt::white) : Colour::IndicatorFaceDisabled;
    QBrush fill(face);
    if (option.state & State_On) {
        // A dot of half the face's width, its edge softened over a tenth.
        const QRectF inside = QRectF(rect).adjusted(1, 1, -1, -1);
        // The face is 13 wide, which gives a radius of 6.5. The dot is solid to about 2.9 from the
        // centre and has faded into the face at about 3.6.
        QRadialGradient dot(inside.center(), inside.width() / 2);
        const QColor centre = enabled ? Colour::Accent : Colour::IndicatorDotDisabled;
        dot.setColorAt(0, centre);
        dot.setColorAt(0.45, centre);
        dot.setColorAt(0.55, face);
        dot.setColorAt(1, face);
        // The gradient ends in the face's colour, so one fill paints both the dot and the face
        // around it.
        fill = dot;
    }
    // 15 / 2 gives 7, exactly half the 14-pixel path DrawBox uses, which makes the rounded box a
    // circle.
    DrawBox(painter, rect, IndicatorSize / 2, fill,
            enabled ? Colour::IndicatorBorder : Colour::IndicatorBorderDisabled);
}

void AmethystStyle::DrawCheckIndicator(const QStyleOption& option, QPainter& painter) const
{
    const bool enabled = Enabled(option);
    const bool checked = option.state & State_On;
    const QRect rect(option.rect.topLeft(), QSize(IndicatorSize, IndicatorSize));
    // Disabled is tested first, so a disabled box that is checked keeps the pale face and is told
    // apart by its check mark alone.
    const QColor face = !enabled ? Colour::IndicatorFaceDisabled : checked ? Colour::Accent : QColor(Qt::white);
    DrawBox(painter, rect, 2, face, enabled ? Colour::IndicatorBorder : Colour::IndicatorBorderDisabled);
    if (checked)
        painter.drawPixmap(rect.adjusted(1, 1, -1, -1), Image(images_[0], CheckImage, painter));
}

void AmethystStyle::DrawEditFrame(const QStyleOption& option, QPainter& painter, const QWidget* widget) const
{
    QColor face = Qt::white;
    QColor border = Colour::MenuFrame;
    // Disabled outranks marked, and marked outranks focus: a marked combo box keeps its warning
    // colours while it is being edited.
    if (!Enabled(option)) {
        face = Colour::EditDisabled;
        border = Colour::DisabledBorder;
    } else if (IsMarked(widget)) {
        face = Colour::MarkedFace;
        border = Colour::Marked;
    } else if (option.state & State_HasFocus) {
        border = Colour::EditFocus;
    }
    DrawBox(painter, option.rect, 2, face, border);
}

void AmethystStyle::DrawComboBox(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const
{
    // Comes first because its fill covers the whole box; the drop-down part is then laid over it,
    // inside the border.
    DrawEditFrame(option, painter, widget);
    const QRect arrow = subControlRect(CC_ComboBox, &option, SC_ComboBoxArrow, widget);
    painter.fillRect(arrow, Colour::MenuBar);
    painter.fillRect(QRect(arrow.left(), arrow.top(), 1, arrow.height()), Colour::GroupFrame);
    // Centred over all 15 pixels, the dividing line included, so the arrow starts 4 pixels in.
    painter.drawPixmap(Centred(ArrowSize, arrow), Image(images_[1], ArrowImage, painter));
}

void AmethystStyle::DrawGroupBox(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(&option);
    if (!box)
        return;
    const QRect label = subControlRect(CC_GroupBox, &option, SC_GroupBoxLabel, widget);
    QStyleOptionFrame frame;
    // Copies only the part common to all options, such as state and palette; the rectangle is
    // replaced on the next line.
    frame.QStyleOption::operator=(option);
    frame.rect = subControlRect(CC_GroupBox, &option, SC_GroupBoxFrame, widget);
    painter.save();
    // Cuts the title and three pixels on either side out of the drawing area. The frame's upper
    // line would otherwise run through the letters.
    painter.setClipRegion(QRegion(option.rect).subtracted(label.adjusted(-GroupTitlePadding, 0, GroupTitlePadding, 0)));
    drawPrimitive(PE_FrameGroupBox, &frame, &painter, widget);
    // Lifts the clip before the title is drawn, as the title lies in the very part that was cut
    // out.
    painter.restore();
    painter.save();
    painter.setPen(Enabled(option) ? Colour::AccentDark : Colour::GroupTitleDisabled);
    // The whole rectangle moves, so the text keeps its full measured width. The two pixels it
    // gains on the right still fall within the three-pixel gap in the frame.
    painter.drawText(label.translated(TitleIndent, 0), Qt::AlignLeft | Qt::AlignVCenter, box->text);
    painter.restore();
}

void AmethystStyle::DrawMenuBarItem(const QStyleOption& option, QPainter& painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    if (!item)
        return;
    // The item paints its own stretch of the bar first, so the rounded corners of a selected item
    // show the bar's colour behind them.
    drawPrimitive(PE_PanelMenuBar, &option, &painter, widget);
    // An item counts as selected both when it is highlighted and when it is held down.
    const bool selected = (option.state & State_Selected) || (option.state & State_Sunken);
    if (selected && Enabled(option))
        DrawBox(painter, option.rect, 3, Colour::Accent, Colour::Accent);
    painter.save();
    painter.setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::WindowText));
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    painter.drawText(option.rect, flags, item->text);
    painter.restore();
}

void AmethystStyle::DrawMenuItem(const QStyleOption& option, QPainter& painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    if (!item || item->menuItemType == QStyleOptionMenuItem::Separator) {
        // Calls the base class by name: this class's own drawControl would send the item straight
        // back here.
        QProxyStyle::drawControl(CE_MenuItem, &option, &painter, widget);
        return;
    }
    const bool selected = option.state & State_Selected;
    if (selected)
        painter.fillRect(option.rect, Colour::Accent);
    painter.save();
    painter.setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    // Leaves exactly the width sizeFromContents was given, since the 38 pixels it added are taken
    // off here.
    const QRect text = option.rect.adjusted(16, 4, -22, -4);
    // In a menu item's text a tab separates the caption from the shortcut; only the part before it
    // is drawn, so "Open\tCtrl+O" shows as "Open".
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                     item->text.section(u'\t', 0, 0));
    painter.restore();
}
