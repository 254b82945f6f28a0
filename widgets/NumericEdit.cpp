// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumericEdit.h"

#include <QAccessibleValueChangeEvent>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {

// A spin box for a reader, where Qt's own would call the field text: the
// number, its range and each new value, which Orca says as Up and Down change it.
class NumericEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NumericEditAccessible(NumericEdit* edit)
        : QAccessibleWidget(edit, QAccessible::SpinBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is a second base class: the cast adjusts the pointer before it
        // becomes a void*, which the caller reads back as that very type.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Edit().text() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }

    QVariant currentValue() const override
    {
        bool isNumber = false;
        // An empty field, or a number too big for int such as 99999999999, does not convert and
        // gives an invalid QVariant instead of a misleading 0.
        const int value = Edit().text().toInt(&isNumber);
        return isNumber ? QVariant(value) : QVariant();
    }
    // A changed text emits textChanged, so a value set by the reader is announced the same way as
    // a typed one.
    void setCurrentValue(const QVariant& value) override { Edit().setText(QString::number(value.toInt())); }
    QVariant maximumValue() const override { return Edit().Maximum(); }
    QVariant minimumValue() const override { return Edit().Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    NumericEdit& Edit() const { return *static_cast<NumericEdit*>(widget()); }
};

QAccessibleInterface* NumericEditFactory(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name first, then with those of its bases, so a derived
    // class gets here too. The match is what makes the cast below valid.
    if (className != QLatin1String("NumericEdit"))
        return nullptr;
    return new NumericEditAccessible(static_cast<NumericEdit*>(object));
}

}   // namespace

NumericEdit::NumericEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // A local static: the factory is installed with the first edit built, and not again for later
    // ones.
    static const bool installed = [] {
        QAccessible::installFactory(&NumericEditFactory);
        return true;
    }();
    Q_UNUSED(installed);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!QAccessible::isActive())
            return;
        QAccessibleValueChangeEvent changed(this, text.toInt());
        QAccessible::updateAccessibility(&changed);
    });
}

void NumericEdit::SetRange(int minimum, int maximum)
{
    // Only the range told to a reader changes; the text stays as it is, even outside the new
    // range.
    minimum_ = minimum;
    maximum_ = maximum;
}

void NumericEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Arrows carry no text and Backspace a control character, so editing keys go on to QLineEdit.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (printable && !shortcut) {
        for (const QChar c : typed) {
            // Compared with the ASCII digits, as QChar::isDigit would also let in those of other
            // scripts.
            if (c < u'0' || c > u'9') {
                // An ignored key goes on to the parent widget, which may have its own use for it.
                event->ignore();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}
