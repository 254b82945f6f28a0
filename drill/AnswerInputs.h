#pragma once

#include <QObject>

class QPushButton;
class TForm1;

// The keys of the piano row as one more way of clicking a keypad button of the
// drill window: each ends in the button's own click, so the drill cannot tell
// them from the mouse. A key answers in the active drill window only, where no
// control takes it as typing.
class AnswerInputs : public QObject {
    Q_OBJECT

public:
    static constexpr int PressedLookMs = 100;

    explicit AnswerInputs(TForm1& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TakesInput() const;
    bool Answer(int answer);
    QPushButton* KeypadButton(int answer) const;

    TForm1& window_;
};
