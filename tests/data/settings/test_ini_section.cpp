/*
 * Works on sections and properties in memory, with no file involved. A section hands out shared
 * attributes by name, whatever the case, and keeps them in the order they were first asked for.
 * Blank lines are empty strings in the PostComments of a section or of an attribute, and the space
 * methods add or clear those.
 */
#include "data/settings/INI_Section.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(IniSection, AttributeCreatesOnceAndKeepsOrder)
{
    INI_Section s;
    EXPECT_TRUE(s.AttributeList().isEmpty());
    auto b = s.Attribute("b");
    s.Attribute("a");
    s.Attribute("c");
    // The same object comes back, not a second one under another spelling.
    EXPECT_EQ(s.Attribute("B"), b);
    EXPECT_EQ(s.AttributeList(), (QStringList { "b", "a", "c" }));
    EXPECT_EQ(s.AllAttributes().size(), 3u);
    EXPECT_TRUE(s.HasAttributes({}));
    EXPECT_FALSE(s.HasAttributes({ "a", "zz" }));
    EXPECT_FALSE(s.HasAttribute("zz"));
    s.RemoveAttribute("A");
    s.RemoveAttribute("absent");
    EXPECT_EQ(s.AttributeList(), (QStringList { "b", "c" }));
    EXPECT_EQ(s.LastAttribute(), s.Attribute("c"));
}

TEST(IniSection, Spaces)
{
    INI_Section s;
    s.AddEndSpace(0);
    // An end space goes to the last attribute, and an empty section has none.
    EXPECT_THROW(s.AddEndSpace(1), OutOfBoundsException);
    EXPECT_TRUE(s.AttributeList().isEmpty());
    EXPECT_THROW(s.LastAttribute(), OutOfBoundsException);

    s.PostComments = { "note" };
    s.AddSpace(0);
    s.AddSpace(-3);
    s.AddSpace(2);
    EXPECT_EQ(s.PostComments, (QStringList { "note", "", "" }));

    auto p = s.Attribute("k");
    p->PostComments = { "", "note", "", " " };
    s.AddEndSpace(1);
    s.ClearAttributeSpaces();
    // Only entries that are truly empty go, so " " stays, and the section's own blank lines are
    // untouched.
    EXPECT_EQ(p->PostComments, (QStringList { "note", " " }));
    EXPECT_EQ(s.PostComments, (QStringList { "note", "", "" }));
    s.ClearSpaces();
    EXPECT_EQ(s.PostComments, (QStringList { "note" }));
}

TEST(IniProperty, Yes)
{
    // Text counts as yes when its first letter after leading blanks is a "y", so "Yellow" does
    // too.
    const Variant yes[]
        = { QString("YES"), QString("yes"), QString("  y"), QString("Yellow"), std::int64_t(1), QString("1"), true };
    const Variant no[] = { QString("NO"), QString(""), Variant(), false, std::int64_t(0) };
    for (const Variant& v : yes) {
        INI_Property p;
        p.Value = v;
        EXPECT_TRUE(p.Yes()) << v.toString().toStdString();
    }
    for (const Variant& v : no) {
        INI_Property p;
        p.Value = v;
        EXPECT_FALSE(p.Yes()) << v.toString().toStdString();
    }
}

} // namespace
