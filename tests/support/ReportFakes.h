/*
 * Lays out report text by arithmetic instead of real fonts, so a test can predict each line. The
 * layout splits text into paragraphs at line breaks, cuts these into lines and stacks them, the
 * running height serving as the next line's offset. A guard puts such a measurer in the global
 * slot through setMeasurer and empties the slot when it ends.
 */
#pragma once

#include "platform/report/TextMeasurer.h"

#include <memory>

namespace testing_support {

// Measures every character `charWidth` points wide and every line
// `lineHeight` high, whatever the font, and wraps at blanks (a word longer
// than the width breaks inside): report layouts come out as hand-worked
// examples say.
class FixedMeasurer : public BKS_Shorts::Measurer
{
public:
    FixedMeasurer(double charWidth, double lineHeight)
        : m_charWidth(charWidth)
        , m_lineHeight(lineHeight)
    {
    }

    BKS_Shorts::LaidText layout(
        const QString& text, const BKS_Shorts::FontSpec&, double width, bool wrap) const override
    {
        BKS_Shorts::LaidText laid;
        // Partial characters are cut off: width 59 at 10 points each gives 5. The minimum of 1
        // keeps the wrapping loop moving in a narrow box; -1 means no wrapping.
        const qsizetype perLine = wrap ? std::max<qsizetype>(1, static_cast<qsizetype>(width / m_charWidth)) : -1;
        qsizetype start = 0;
        auto addLine = [&](qsizetype from, qsizetype length, bool endsParagraph) {
            // Trailing blanks stay in the line's length, so the lines still cover the whole
            // paragraph, but add nothing to its width.
            qsizetype visible = length;
            while (visible > 0 && text.at(from + visible - 1) == QLatin1Char(' '))
                --visible;
            laid.lines.push_back({ from,
                length,
                laid.height,
                m_lineHeight,
                m_lineHeight * 0.8,
                static_cast<double>(visible) * m_charWidth,
                endsParagraph });
            laid.height += m_lineHeight;
        };
        while (true) {
            qsizetype end = start;
            while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
                ++end;
            // The paragraph [start, end), wrapped.
            qsizetype at = start;
            // An empty paragraph still takes a line, so empty text or a final line break adds one
            // line of height.
            if (at == end)
                addLine(at, 0, true);
            while (at < end) {
                if (perLine < 0 || end - at <= perLine) {
                    addLine(at, end - at, true);
                    break;
                }
                qsizetype cut = at + perLine;
                // The search starts one past the last fitting character, so a blank right after a
                // full line counts. With 5 per line, "hello world" finds the blank at 5 and cuts
                // at 6: "hello " is 5 wide, then "world".
                qsizetype space = text.lastIndexOf(QLatin1Char(' '), cut);
                if (space >= at && space < end && space > at) {
                    cut = space + 1;
                    while (cut < end && text.at(cut) == QLatin1Char(' '))
                        ++cut;
                }
                addLine(at, cut - at, false);
                at = cut;
            }
            if (end >= text.size())
                break;
            start = end + 1;
            // CR followed by LF is one break, not two.
            if (text.at(end) == QLatin1Char('\r') && start < text.size() && text.at(start) == QLatin1Char('\n'))
                ++start;
        }
        return laid;
    }

    // Counts trailing blanks and line breaks too, unlike the widths from layout.
    double textWidth(const QString& text, const BKS_Shorts::FontSpec&) const override
    {
        return static_cast<double>(text.size()) * m_charWidth;
    }

private:
    double m_charWidth;
    double m_lineHeight;
};

// Installs a measurer for the length of a scope.
class MeasurerGuard
{
public:
    explicit MeasurerGuard(std::shared_ptr<const BKS_Shorts::Measurer> measurer)
    {
        BKS_Shorts::setMeasurer(std::move(measurer));
    }
    MeasurerGuard(double charWidth, double lineHeight)
        : MeasurerGuard(std::make_shared<FixedMeasurer>(charWidth, lineHeight))
    {
    }
    // Leaves no measurer installed, whatever was there before, so guards should not be nested.
    ~MeasurerGuard() { BKS_Shorts::setMeasurer(nullptr); }
    MeasurerGuard(const MeasurerGuard&) = delete;
    MeasurerGuard& operator=(const MeasurerGuard&) = delete;
};

} // namespace testing_support
