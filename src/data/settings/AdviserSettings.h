#pragma once

#include "data/settings/SettingsValueCodec.h"

#include <QString>

#include <span>

class App;
class INI_File;

// The adviser's settings as "Dodu.ini" and "DoduDisclaimers.txt" keep them:
// the contact details of section "Dodu_Set", the disclaimers of section
// "Compliance" and the disclaimer pages' text file. Start-up reads them with
// the same tables; the two editor windows write them through the functions
// below, which change the settings file in memory only (the caller saves it).
namespace AdviserSettings {

inline constexpr const char* BrandingSection = "Dodu_Set";
inline constexpr const char* ComplianceSection = "Compliance";
inline constexpr const char* DisclaimersFileName = "DoduDisclaimers.txt";

// One key of "Dodu_Set" and the application value it holds.
struct BrandingKey
{
    const char* key;
    QString App::*member;
    SettingsValueCodec::Kind kind;
    // Whether a stored "None" reads as not set (every key but the advertising text).
    bool noneMeansEmpty;
};

// The twelve keys, in the order the adviser details window saves them.
std::span<const BrandingKey> brandingKeys();

// Sets the twelve keys of "Dodu_Set" from the application's values.
void writeBranding(INI_File& dodu, const App& app);

// Sets the 22 keys of "Compliance", in order: "DisclaimerTitle" (the given
// title), "Disclaim0_0" to "Disclaim6_0", "DisclaimFont0" to "DisclaimFont6"
// and "DisclaimFontSize0" to "DisclaimFontSize6". The older part keys
// "Disclaim{n}_1" to "_9" that the section holds are emptied, so they can
// never stand in for a text saved here. Other keys are left as they are.
void writeCompliance(INI_File& dodu, const QString& title, const App& app);

// Writes the disclaimer pages' text into the folder's "DoduDisclaimers.txt":
// exactly the text as UTF-8, nothing added, through a temporary file renamed
// into place. Gives the empty text on success, else why it failed (the file
// named); a failure leaves the previous file whole.
QString writeDisclaimersFile(const QString& folder, const QString& text);

} // namespace AdviserSettings
