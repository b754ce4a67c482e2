#pragma once

#include <QtGlobal>

// The uniform lifetime divisors of required minimum distributions.
namespace qvGlobalFunctions {

// The distribution period for a person of the given age: the divisors of
// ages 10 to 120 (from 72 on the federal Uniform Lifetime Table in force for
// distribution years from 2022); 2.0 above 120; 0 below 10, negative ages
// included. The person index and the year do not change the result.
double GetUniformLE(qint64 age, qint64 person, qint64 year);

} // namespace qvGlobalFunctions
