#pragma once

#include "ui/common/fields/EntryField.h"

// What a window answers of a rate typed into a percent field (ValidateNewValue).
enum class RateAnswer
{
    // The field takes the rate.
    Accept,
    // Refused without a word: the field puts its previous rate back, which stands.
    KeepPrevious,
    // Refused, and the user told so: the field puts its previous rate back
    // and hands the figure back to be corrected (FieldOutcome::HandedBack).
    HandBack,
};

// The entry field for percentages, held in percent units (5.5 means 5.5 %):
// "5.5%" at rest, "5.5" while focused. The window may take keys first
// (KeyDown) and refuse a typed value (ValidateNewValue).
class perTextField : public EntryField
{
    Q_OBJECT

public:
    explicit perTextField(QWidget* parent = nullptr);
    // Stores the value as passed and shows it "-#.0%"; a focused field first
    // takes up (and validates) what was typed.
    void SetValue(const QString& value) override;

    // The key's text; True: the window has taken the key.
    std::function<bool(const QString& key)> KeyDown;
    // The typed number; what the window makes of it.
    std::function<RateAnswer(double value)> ValidateNewValue;

protected:
    void Event_GotFocus() override;
    void Event_LostFocus() override;
    void openStep() override;
    bool Event_KeyDown(const QKeyEvent& event) override;
    bool acceptsExtraKey(int code) const override;

private:
    double m_restingSize = 0;
};
