// The soil library SOIL.SOL in the start-up directory: list, load by identifier, default.
#pragma once

#include <vector>

#include "season/record.h"

struct SoilListEntry {
    char IDEN[11]; // the ten characters after "*"
    char DESC[51]; // columns 38-87 of the section line
};

// Every soil section but the file's first (its title), in file order.
// 1 on success; on failure ("Cannot open soil file: %s: %s", or a read
// problem) 0 and an empty list.
int list_soils(std::vector<SoilListEntry>* soils);

// Loads the soil whose identifier is the profile's IDEN: NLAYR, SALB and the
// nine layer arrays (InitSW from the profile's SWF). Non-zero on success;
// 0 with the profile unchanged when the file or the identifier is missing, the
// section ends before its albedo line, or the soil has more layers than the
// model takes ("Soil %s has more than %d layers"); 0 as well when the file
// cannot be read to the end of the soil (its layers are then left as read).
int read_soil_data(SoilProfile* soil);

// InitSW of every layer from SLLL, SDUL and the profile's SWF, as
// read_soil_data sets it.
void set_initial_water(SoilProfile* soil);

// Gives `to` the layers and albedo of `from` (NLAYR >= 0), InitSW included.
void copy_soil_layers(const SoilProfile& from, SoilProfile* to);

// Releases the profile's layer arrays and gives it nine new zero-filled ones
// of layers + 1 elements (0 <= layers <= MAX_SOIL_LAYERS); sets NLAYR.
void allocate_soil_layers(SoilProfile* soil, int layers);

// IDEN "IB00000005", DESC "DEFAULT", SALB -99.0, NLAYR -99, SWF 0.85; the
// layer arrays are released.
void set_default_soil(SoilProfile* soil);
