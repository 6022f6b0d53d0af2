// The fields of a folder: every season file in it, read as Open reads it and
// run once for its outlook, in urgency order (outlook/farm.h). What the
// desktop program's Fields window lists. No windowing.
#pragma once

#include <string>
#include <vector>

#include "outlook/farm.h"
#include "outlook/outlook.h"

struct FarmField {
    std::string path;  // the season file, folder included
    std::string field; // the name of the season file's field section; empty: none
    Outlook outlook;   // CANNOT_RUN with the reader's message when the file cannot be read
    std::string warning; // what the reader said of a file it read (layer lines beyond NLAYR)
};

// The season files (".MGT" in any case, regular files) of `folder` on date
// `today` (YYDDD) under the prediction setting `chosen`, without the nine
// settings. The reader's messages do not go to the user: a file that cannot
// be read is listed as cannot run with them as its reason, a warning on one
// that reads is kept with it. The model's trace
// files go to a private folder, so the folder's own stay as they were.
std::vector<FarmField> farm_fields(const std::string& folder, int32_t today,
                                   PredictionSetting chosen);
