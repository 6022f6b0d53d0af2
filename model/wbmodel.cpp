// The entry: the engine started on the arguments, stepped from the planting
// day to day 365, with the layer report appended to wbmodel.out.
#include "model/wbmodel.h"

#include "model/engine.h"

namespace wbm {

namespace {

Engine engine; // the library's one engine, restarted by every run

} // namespace

} // namespace wbm

extern "C" void WBMODEL(float* ELEV, float* B, float* BSTMP, float* COK, float* SLB, float* SDUL,
                        float* SWFRAC, float* InitSW, float* SSKS, float* SWCX, float* SLLL,
                        float* IRDEP, float* NAO, int32_t* NLAYR, float* PHYL, float* PLD,
                        int32_t* PLDAY, float* PNDMX, float* WINP, float* RDF1, float* RDF2,
                        float* RLC, float* RPF1, float* RPF2, float* RTDEP, float* RUE,
                        float* RWUCN, float* SSAT, float* SRAD, float* TMAX, float* TMIN) {
    using namespace wbm;
    const EngineInputs inputs{
        .profile = {.soil = {*NLAYR, SLB, SDUL, SLLL, SSAT, RWUCN, SSKS, SWCX, InitSW},
                    .IRDEP = *IRDEP,
                    .PHYL = *PHYL,
                    .PLDAY = *PLDAY},
        .ELEV = *ELEV,
        .B = *B,
        .BSTMP = *BSTMP,
        .COK = *COK,
        .NAO = *NAO,
        .PLD = *PLD,
        .PNDMX = *PNDMX,
        .RDF1 = *RDF1,
        .RDF2 = *RDF2,
        .RLC = *RLC,
        .RPF1 = *RPF1,
        .RPF2 = *RPF2,
        .RTDEP = *RTDEP,
        .RUE = *RUE};
    const bool refused = engine.start(inputs, Recording::RECORDED).fault != ProfileFault::NONE;
    for (int d = 0; d <= LAST_DAY; ++d) SWFRAC[d] = 0.0f;
    if (refused) return;

    SLB[0] = 0.0f; // the surface, as the entry has always left it
    while (!engine.done()) {
        const int32_t d = engine.next_day();
        SWFRAC[d] = engine.step(DayWeather{SRAD[d], TMAX[d], TMIN[d], WINP[d]});
    }
    *RTDEP = engine.root_depth();
}
