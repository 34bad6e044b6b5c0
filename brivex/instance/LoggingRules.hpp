// The logging rules the toolkit reads as it starts, from the file that
// QT_LOGGING_CONF names: one that is there but no regular file (a FIFO would
// hold the instance until someone writes to it, a device forever) is passed
// over with a line on standard error, never waited on. The rules of the
// user's configuration folder need nothing: the toolkit reads them only from
// a regular file.
#pragma once

namespace Brivex {

// Before the application object is made; `program` names the lines written.
void PassOverLoggingRulesThatAreNotFiles(const char* program);

}  // namespace Brivex
