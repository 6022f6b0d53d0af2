/*
 * Decides whether a season's soil, crop and daily values allow an answer, and words the reasons
 * when they do not. check_physical first turns away a planting day past the last simulated one,
 * then runs the soil, crop and day checks in that order over one shared Reasons list, which
 * check() turns into the result. The soil and day checks give each rule as two lambdas, a test and
 * a wording, to a helper that scans the layers or days, counts the breaches and words just the
 * first. The season is only read, and it and its daily block must not be null.
 */
#include "outlook/physical.h"

#include <string>
#include <vector>

#include "io/common.h"
#include "outlook/messages.h"
#include "run/run_model.h"
#include "season/calendar.h"
#include "season/units.h"

namespace {

// Reasons given in full before the rest are counted.
constexpr int SHOWN_REASONS = 3;

// Both ends are accepted values. They are in deg F like the daily arrays, and pass through
// shown_text before a message shows them.
constexpr float LOWEST_TEMP_F = -90.0f;
constexpr float HIGHEST_TEMP_F = 150.0f;

// The reasons found so far; each rule gives its first breach and how many more.
class Reasons {
  public:
    // A breach of one rule: its first occurrence in words, and the count of all.
    void add(const std::string& first, int count, const char* more_format) {
        if (count == 0) return;
        std::string reason = first;
        // The count includes the first breach, so 4 bad layers are worded as the first and 3 more.
        // With a count of 1 more_format is not used.
        if (count > 1) reason += format_text(more_format, count - 1);
        reasons_.push_back(reason);
    }
    SeasonCheck check() const {
        if (reasons_.empty()) return {true, ""};
        std::string text;
        const int count = static_cast<int>(reasons_.size());
        // Reasons keep the order in which they were added. With 5 of them, the first 3 are joined
        // by "; " and the tail counts the other 2.
        for (int i = 0; i < count && i < SHOWN_REASONS; ++i) {
            if (i) text += "; ";
            text += reasons_[static_cast<std::size_t>(i)];
        }
        if (count > SHOWN_REASONS)
            text += format_text(outlook_msg::MORE_REASONS, count - SHOWN_REASONS);
        return {false, text};
    }

  private:
    std::vector<std::string> reasons_;
};

// One rule over the soil layers: the first layer that breaks it, in words.
template <typename Breaks, typename Say>
void layer_rule(const SoilProfile& soil, Reasons* reasons, Breaks breaks, Say say) {
    // Layers are numbered from 1, so a first of 0 means that no layer has broken the rule yet.
    int first = 0, count = 0;
    for (int L = 1; L <= soil.NLAYR; ++L) {
        if (!breaks(L)) continue;
        if (!first) first = L;
        ++count;
    }
    if (count) reasons->add(say(first), count, outlook_msg::MORE_LAYERS);
}

void check_soil(const SoilProfile& s, Reasons* r) {
    // Without the arrays no layer can be read; the soil then adds no reason and the crop and day
    // checks still run.
    if (!has_soil_arrays(s)) return;
    layer_rule(
        s, r, [&](int L) { return s.SLLL[L] < 0.0f; },
        [&](int L) { return format_text(outlook_msg::LL_BELOW_ZERO, L, double(s.SLLL[L])); });
    // A negative lower limit is left to the rule above, so a layer is not reported twice for it.
    // Equal limits are a breach: 0.12 against 0.12 fails.
    layer_rule(
        s, r, [&](int L) { return s.SLLL[L] >= 0.0f && !(s.SLLL[L] < s.SDUL[L]); },
        [&](int L) {
            return format_text(outlook_msg::LL_NOT_BELOW_DUL, L, double(s.SLLL[L]),
                               double(s.SDUL[L]));
        });
    // Equality passes here: a layer may drain to exactly its saturation.
    layer_rule(
        s, r, [&](int L) { return s.SDUL[L] > s.SSAT[L]; },
        [&](int L) {
            return format_text(outlook_msg::DUL_ABOVE_SAT, L, double(s.SDUL[L]), double(s.SSAT[L]));
        });
    layer_rule(
        s, r, [&](int L) { return s.SSAT[L] > 1.0f; },
        [&](int L) { return format_text(outlook_msg::SAT_ABOVE_ONE, L, double(s.SSAT[L])); });
    struct Rate {
        const float* values;
        const char* name;
    };
    // The two rates share one test and one wording, but each is its own rule and can give its own
    // reason.
    const Rate rates[] = {{s.RWUCN, "root water uptake"}, {s.SSKS, "macropore conductivity"}};
    for (const Rate& rate : rates)
        layer_rule(
            s, r, [&](int L) { return rate.values[L] < 0.0f; },
            [&](int L) {
                return format_text(outlook_msg::LAYER_BELOW_ZERO, L, rate.name,
                                   double(rate.values[L]));
            });
    // The matrix conductivity follows the macropore one: a fault of that is said once.
    layer_rule(
        s, r, [&](int L) { return s.SWCX[L] < 0.0f && !(s.SSKS[L] < 0.0f); },
        [&](int L) {
            return format_text(outlook_msg::LAYER_BELOW_ZERO, L, "matrix conductivity",
                               double(s.SWCX[L]));
        });
    // Both ends pass: a layer may start at 0 or exactly at saturation.
    layer_rule(
        s, r, [&](int L) { return s.InitSW[L] < 0.0f || s.InitSW[L] > s.SSAT[L]; },
        [&](int L) {
            return format_text(outlook_msg::INITIAL_WATER, L, double(s.InitSW[L]),
                               double(s.SSAT[L]));
        });
}

// A crop parameter and the values a crop can have.
struct CropRange {
    const char* name;
    float value;
    float low;
    // When false, low itself is refused: a plant density of 0 fails, while a planting depth of 0
    // passes.
    bool low_included;
    float high; // 0 when there is no upper end
};

void check_crop(const SeasonRecord* season, Reasons* r) {
    const CropRange ranges[] = {
        {"plant density", season->PLD, 0.0f, false, 1000.0f},
        {"planting depth (cm)", season->PLDEP, 0.0f, true, 50.0f},
        {"base temperature (deg C)", season->BSTMP, -10.0f, true, 30.0f},
        {"phyllochron", season->PHYL, 0.0f, false, 500.0f},
        {"leaf-area scale", season->NAO, 0.0f, true, 0.0f},
        {"leaf-area rate", season->COK, 0.0f, true, 0.0f},
        {"leaf-area coefficient", season->B, 0.0f, true, 0.0f},
        {"radiation use efficiency", season->RUE, 0.0f, true, 10.0f},
        {"first root share", season->RPF1, 0.0f, true, 1.0f},
        {"second root share", season->RPF2, 0.0f, true, 1.0f},
        {"root length per growth", season->RLC, 0.0f, true, 0.0f},
        {"first root deepening factor", season->RDF1, 0.0f, true, 0.0f},
        {"second root deepening factor", season->RDF2, 0.0f, true, 0.0f},
        {"ponding depth (cm)", season->PNDMX, 0.0f, true, 0.0f},
    };
    for (const CropRange& c : ranges) {
        // A NaN fails either comparison, so it is reported like a value out of range.
        const bool low_ok = c.low_included ? c.value >= c.low : c.value > c.low;
        const bool high_ok = c.high == 0.0f || c.value <= c.high;
        if (low_ok && high_ok) continue;
        // The wording without an upper end says "not below", which fits because each row with a
        // high of 0 includes its low. A new row with an excluded low and no upper end would need a
        // wording of its own.
        const std::string range =
            c.high == 0.0f ? format_text(outlook_msg::RANGE_NOT_BELOW, double(c.low))
            : c.low_included
                ? format_text(outlook_msg::RANGE_FROM_TO, double(c.low), double(c.high))
                : format_text(outlook_msg::RANGE_ABOVE_TO, double(c.low), double(c.high));
        r->add(format_text(outlook_msg::CROP_VALUE, c.name, double(c.value), range.c_str()), 1, "");
    }
    // The record holds a fraction and the message shows percent: 1.2 is reported as 120. The test
    // below uses the fraction itself.
    const double trigger = double(season->TRGGR) * 100.0;
    if (!(season->TRGGR >= 0.0f && season->TRGGR <= 1.0f))
        r->add(format_text(outlook_msg::TRIGGER_RANGE, trigger), 1, "");
}

// One rule over the observed days from planting to day 365.
template <typename Breaks, typename Say>
void day_rule(const SeasonRecord* season, Reasons* reasons, Breaks breaks, Say say) {
    const DailyBlock* d = season->daily;
    int first = 0, count = 0;
    for (int doy = day_of_year(season->PDATE); doy <= LAST_SIMULATED_DAY; ++doy) {
        // A day without a minimum temperature is skipped for every rule, rain and irrigation
        // included, and breaks is not called on it.
        if (!has_data(d->WTMIN, doy) || !breaks(doy)) continue;
        if (!first) first = doy;
        ++count;
    }
    if (count) {
        // The scan stays within the planting year, so that year and the day number give the date
        // back.
        const std::string day = iso_date(make_yyddd(year_of(season->PDATE), first));
        reasons->add(say(day, first), count, outlook_msg::MORE_DAYS);
    }
}

void check_days(const SeasonRecord* season, Reasons* r) {
    const DailyBlock* d = season->daily;
    // Written as a negated range so that a NaN counts as outside.
    const auto temp_outside = [](float t) { return !(t >= LOWEST_TEMP_F && t <= HIGHEST_TEMP_F); };
    struct Temp {
        const float* values;
        const char* name;
    };
    for (const Temp& t : {Temp{d->WTMIN, "minimum"}, Temp{d->WTMAX, "maximum"}})
        day_rule(
            season, r, [&](int doy) { return temp_outside(t.values[doy]); },
            [&](const std::string& day, int doy) {
                return format_text(outlook_msg::DAY_TEMPERATURE, day.c_str(), t.name,
                                   shown_text(Quantity::TEMPERATURE, t.values[doy]).c_str(),
                                   shown_text(Quantity::TEMPERATURE, LOWEST_TEMP_F).c_str(),
                                   shown_text(Quantity::TEMPERATURE, HIGHEST_TEMP_F).c_str());
            });
    // Temp serves here just as an array with its name; the values are amounts of water.
    for (const Temp& w : {Temp{d->WRAIN, "rain"}, Temp{d->WIRR, "irrigation"}})
        day_rule(
            season, r, [&](int doy) { return w.values[doy] < 0.0f; },
            [&](const std::string& day, int doy) {
                return format_text(outlook_msg::DAY_WATER, day.c_str(), w.name,
                                   shown_text(Quantity::WATER, w.values[doy]).c_str());
            });
}

} // namespace

SeasonCheck check_physical(const SeasonRecord* season) {
    // Answered alone and first: from such a day day_rule would have no day to scan, so the day
    // checks could find nothing.
    if (day_of_year(season->PDATE) > LAST_SIMULATED_DAY)
        return {false, outlook_msg::PLANTED_ON_DAY_366};
    Reasons reasons;
    check_soil(season->soil, &reasons);
    check_crop(season, &reasons);
    check_days(season, &reasons);
    return reasons.check();
}
