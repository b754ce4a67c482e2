#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(AccountName, TheFullNameIsTheGecosFieldUpToItsFirstComma)
{
    struct Case
    {
        const char* gecos;
        const char* login;
        const char* fullName;
    };
    const Case cases[] = {
        { "Ada Lovelace,Room 12,555-0100,555-0101", "ada", "Ada Lovelace" },
        { "Ada Lovelace", "ada", "Ada Lovelace" },
        { "  Ada Lovelace  ,", "ada", "Ada Lovelace" },
        { "& Lovelace", "ada", "Ada Lovelace" }, // "&" stands for the login name
        { ",Room 12", "ada", "" },
        { "", "ada", "" },
        { "Zoë Núñez", "zoe", "Zoë Núñez" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::gecosFullName(QString::fromUtf8(c.gecos), QString::fromUtf8(c.login)),
            QString::fromUtf8(c.fullName))
            << c.gecos;
}

TEST(AccountName, TheFirstWordIsTheFirstNameAndTheRestTheLastName)
{
    struct Case
    {
        const char* fullName;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        { "Ada Lovelace", "Ada", "Lovelace" },
        { "Ada", "Ada", "" },
        { "  Ada   King  Lovelace ", "Ada", "King Lovelace" },
        { "Jean-Luc de la Cour", "Jean-Luc", "de la Cour" },
        { "", "", "" },
        { "   ", "", "" },
    };
    for (const Case& c : cases) {
        const platform::UserName name = platform::splitUserName(QString::fromUtf8(c.fullName));
        EXPECT_EQ(name.first, QString::fromUtf8(c.first)) << c.fullName;
        EXPECT_EQ(name.last, QString::fromUtf8(c.last)) << c.fullName;
    }
}

} // namespace
