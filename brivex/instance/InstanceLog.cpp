/*
 * Defines the logging category that the instance's code writes to.
 */
#include "InstanceLog.hpp"

namespace Brivex {

Q_LOGGING_CATEGORY(InstanceLog, "varnel.brivex.instance")

}  // namespace Brivex
