// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QProxyStyle>

// Amethyst Kamri: lavender faces, violet accents, dark text, drawn over Fusion.
// Only the windows are painted; the controls on them take their text colour
// from the windows. It is a style of its own rather than a style sheet because
// a sheet is matched against every widget as it is polished, which made up most
// of the program's start-up beyond a plain window's.
class AmethystStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Null when the images the style draws with are missing.
    static AmethystStyle* Create();

    QPalette standardPalette() const override;
    void polish(QPalette& palette) override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    AmethystStyle();

    void DrawButtonPanel(const QStyleOption& option, QPainter& painter) const;
    void DrawToolButtonPanel(const QStyleOption& option, QPainter& painter) const;
    void DrawRadioIndicator(const QStyleOption& option, QPainter& painter) const;
    void DrawCheckIndicator(const QStyleOption& option, QPainter& painter) const;
    void DrawEditFrame(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    void DrawComboBox(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const;
    void DrawGroupBox(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const;
    void DrawMenuBarItem(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    void DrawMenuItem(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;

    mutable QPixmap images_[2][2];   // check and arrow, at scale 1 and 2, read when first drawn
};
