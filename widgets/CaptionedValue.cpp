// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionedValue.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace {

const char* const CaptionProperty = "accessibleCaption";

QString CaptionText(const QLabel& caption)
{
    QString text = caption.text().trimmed();
    text.remove(u'&');
    if (text.endsWith(u':'))
        text.chop(1);
    return text;
}

class CaptionedValueAccessible : public QAccessibleWidget {
public:
    CaptionedValueAccessible(QLabel* value, QLabel* caption)
        : QAccessibleWidget(value, QAccessible::StaticText)
        , caption_(caption)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !caption_)
            return QAccessibleWidget::text(t);
        return CaptionText(*caption_) + QStringLiteral(": ") + static_cast<const QLabel*>(widget())->text();
    }

private:
    QPointer<QLabel> caption_;
};

QAccessibleInterface* CaptionedValueFactory(const QString&, QObject* object)
{
    auto* value = qobject_cast<QLabel*>(object);
    if (!value)
        return nullptr;
    auto* caption = qobject_cast<QLabel*>(value->property(CaptionProperty).value<QObject*>());
    return caption ? new CaptionedValueAccessible(value, caption) : nullptr;
}

}   // namespace

void NameByCaption(QLabel& value, QLabel& caption)
{
    static const bool installed = [] {
        QAccessible::installFactory(&CaptionedValueFactory);
        return true;
    }();
    Q_UNUSED(installed);
    caption.setBuddy(&value);
    value.setProperty(CaptionProperty, QVariant::fromValue(static_cast<QObject*>(&caption)));
    // A name of its own keeps QLabel from announcing each new text as a new name.
    value.setAccessibleName(CaptionText(caption));
    // A screen reader that asked before the label had its caption got Qt's own
    // interface, which is kept until the label goes: it is dropped, and made anew.
    QAccessibleInterface* asked = QAccessible::queryAccessibleInterface(&value);
    if (asked && !dynamic_cast<CaptionedValueAccessible*>(asked))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(asked));
}

void CaptionWithValue(QLabel& caption, QComboBox& box, std::function<QString(const QString&)> spoken)
{
    const auto name = [&caption, &box, spoken] {
        caption.setAccessibleName(CaptionText(caption) + QStringLiteral(": ") + spoken(box.currentText()));
    };
    QObject::connect(&box, &QComboBox::currentTextChanged, &caption, name);
    name();
}
