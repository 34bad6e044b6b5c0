// The running instance's logging category, "varnel.brivex.instance": its
// warnings, and debug output when QT_LOGGING_RULES asks for it. Like every
// line the instance writes, it ends in WriteErrorLine (WindowModule.cpp).
#pragma once

#include <QLoggingCategory>

namespace Brivex {

Q_DECLARE_LOGGING_CATEGORY(InstanceLog)

}  // namespace Brivex
