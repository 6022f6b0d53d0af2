// The model engine: a season run a day at a time. The WBMODEL entry is built
// on it (start, a step per day to day 365, the layer report), and the programs
// use it directly, through the static library wbmodel_engine, for runs that
// pause, look at the state, continue, or branch from a copy.
//
//   wbm::Engine engine;
//   const wbm::ProfileCheck verdict = engine.start(inputs, wbm::Recording::QUIET);
//   if (verdict.fault != wbm::ProfileFault::NONE) ... // refused: the reason code
//   while (!engine.done()) fraction[engine.next_day()] =
//   engine.step(weather_of(engine.next_day()));
//
// An Engine is a plain value holding the whole state: `wbm::Engine copy =
// engine;` copies it, `engine = copy;` restores it, and a copy stepped on the
// same days gives the same bits as the original.
#pragma once

#include <cstdint>

#include "model/profile.h"
#include "model/season.h"
#include "model/state.h"

namespace wbm {

// Everything WBMODEL takes but the daily arrays (given a day at a time to
// step) and its output SWFRAC; names, units and ranges as in model/wbmodel.h.
struct EngineInputs {
    RunProfile profile; // the soil-file arrays, IRDEP, PHYL and PLDAY: what check_profile looks at
    float ELEV;         // site elevation, m
    float B, BSTMP, COK, NAO, PLD;
    float PNDMX;
    float RDF1, RDF2, RLC, RPF1, RPF2;
    float RTDEP; // planting depth, cm
    float RUE;
};

// What a run writes besides its results: nothing (QUIET), or what every
// WBMODEL run writes (RECORDED): the layer report (or the reason of a
// refusal) appended to wbmodel.out in the current folder by start, and the
// model's message about a top layer wetter than saturation on standard output.
enum class Recording { QUIET, RECORDED };

class Engine {
  public:
    // Builds the state of the planting day's start from the inputs, or
    // refuses what check_profile rejects (the verdict's fault, and nothing to
    // step). The soil-file arrays are read here only, not kept. `recording`
    // holds for the run's steps too, and for its copies.
    ProfileCheck start(const EngineInputs& in, Recording recording);

    // Simulates day next_day() on the day's weather and returns its fraction
    // of available water in the management depth (SWFRAC of that day).
    // Only on a started engine that is not done().
    float step(const DayWeather& weather) {
        fraction_ = MODELDAY(s_, weather);
        ++next_day_;
        return fraction_;
    }

    // The day of year the next step simulates: PLDAY after start, one more
    // after each step.
    int32_t next_day() const { return next_day_; }
    // WBMODEL's season is over: day 365 has been simulated.
    bool done() const { return next_day_ > LAST_DAY; }

    // The fraction of available water in the management depth now: the last
    // step's result, or the starting water before the first step, kept up to
    // date by set_layer_water. Not clamped (see AWFRAC).
    float fraction() const { return fraction_; }
    // The root depth, cm (the planting depth before the first step).
    float root_depth() const { return s_.RTDEP; }
    // The model layers, 1..MAXL.
    int32_t layers() const { return s_.NL; }
    // Bottom and thickness of model layer L (1..layers()), cm.
    float layer_bottom(int32_t L) const { return s_.DEPTH[L]; }
    float layer_thickness(int32_t L) const { return s_.DLAYR[L]; }
    // Water content of model layer L (1..layers()), cm3/cm3.
    float layer_water(int32_t L) const { return s_.SW[L]; }
    // The management depth's model layers and the water they hold at the
    // drained upper limit and at the lower limit, as the fraction uses them.
    ManagedWater managed_water() const {
        return ManagedWater{s_.AWLAYR, s_.AWBOTTOM, s_.AWDUL, s_.AWLL};
    }
    // Everything else, read only.
    const ModelState& state() const { return s_; }

    // From here on the run writes no message: a branch of a recorded run
    // that is not itself the recorded one.
    void stop_recording() { s_.QUIET = true; }

    // Sets the water content of model layer L (a measured reading, say),
    // cm3/cm3, and the fraction with it. Refused (false, nothing changed)
    // for a layer outside 1..layers() or a content that is not a number
    // within 0 and the layer's saturation.
    bool set_layer_water(int32_t L, float water);

  private:
    ModelState s_{};
    int32_t next_day_ = LAST_DAY + 1;
    float fraction_ = 0.0f;
};

} // namespace wbm
