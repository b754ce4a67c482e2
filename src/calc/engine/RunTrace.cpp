/*
 * Defines the logging category, with warnings as the lowest level enabled by default.
 */
#include "calc/engine/RunTrace.h"

Q_LOGGING_CATEGORY(lcProjectionTrace, "ambervale.projection.trace", QtWarningMsg)
