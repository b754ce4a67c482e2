#pragma once

#include <QString>

namespace calc::plan {

// The text of a field or column name the program spells out (a literal or an
// entry of a static table), made once per thread and kept: loading and saving
// a plan look up hundreds of them at every open and save. With `spouse` the
// spouse's twin of a client control, which ends in "1".
const QString& fieldName(const char* name, bool spouse = false);

} // namespace calc::plan
