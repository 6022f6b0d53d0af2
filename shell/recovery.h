// Unsaved changes kept when the desktop session ends without leave to ask
// the user, and told at the next start.
#pragma once

#include <string>

#include "season/record.h"

// The recovery file of a season file: "FIELD.MGT" gives "FIELD-recovered.MGT"
// beside it; a season never saved gives "Untitled-recovered.MGT" in the data
// folder.
std::string recovery_path(const SeasonRecord* season);

// An open season with unsaved changes is written to its recovery file (to
// the data folder when its own folder does not take it; numbered,
// FIELD-recovered-2.MGT and on, when a file or link stands under the name
// already, which is never replaced or written through), with the season
// file's permissions (a season never saved: the usual ones less the umask),
// and the file is noted for the next start. Shows no box: nobody may be asked now. True when
// something was kept; the season itself is left as it was.
bool keep_unsaved_season(const SeasonRecord* season);

// Tells, in one message, the recovery files written since the last start,
// then forgets them.
void tell_recovered_seasons();
