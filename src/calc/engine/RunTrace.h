#pragma once

#include <QLoggingCategory>

// The trace lines of a projection run and of the graph painting ("##CalcFuture
// enter", "Paint igraph", ...; "Painted igraph" when the income graph is on
// the screen, which the start-up benchmark waits for). Off by default;
// switched on with QT_LOGGING_RULES="ambervale.projection.trace.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcProjectionTrace)
