/* One season of the model: a loam 60 cm deep, planted on day 121, with
   steady weather and 0.5 cm of rain every fifth day. Prints the fraction of
   available water in the management depth on the 1st of each month. */
#include <stdio.h>
#include <wbmodel.h>

int main(void) {
    static float winp[367], srad[367], tmax[367], tmin[367], swfrac[367];
    float slb[] = {0.0f, 20.0f, 60.0f};
    float sdul[] = {0.0f, 0.28f, 0.30f}, slll[] = {0.0f, 0.12f, 0.14f};
    float ssat[] = {0.0f, 0.42f, 0.44f}, initsw[] = {0.0f, 0.26f, 0.28f};
    float ssks[] = {0.0f, 20.0f, 10.0f}, swcx[] = {0.0f, 5.0f, 3.0f};
    float rwucn[] = {0.0f, 0.5f, 0.5f};
    float elev = 200.0f, b = 6.8f, bstmp = 8.0f, cok = 0.09f, irdep = 60.0f;
    float nao = 4.0f, phyl = 40.6f, pld = 4.3f, pndmx = 1.0f;
    float rdf1 = 0.1f, rdf2 = 0.2f, rlc = 0.35f, rpf1 = 0.2f, rpf2 = 0.1f;
    float rtdep = 5.0f, rue = 3.0f;
    int32_t nlayr = 2, plday = 121;
    for (int d = 1; d <= 366; ++d) {
        tmin[d] = 12.0f;
        tmax[d] = 26.0f;
        srad[d] = 20.0f;
        winp[d] = d % 5 == 0 ? 0.5f : 0.0f;
    }
    WBMODEL(&elev, &b, &bstmp, &cok, slb, sdul, swfrac, initsw, ssks, swcx, slll, &irdep, &nao,
            &nlayr, &phyl, &pld, &plday, &pndmx, winp, &rdf1, &rdf2, &rlc, &rpf1, &rpf2, &rtdep,
            &rue, rwucn, ssat, srad, tmax, tmin);
    const int firsts[] = {121, 152, 182, 213, 244, 274, 305, 335};
    for (int i = 0; i < 8; ++i) printf("day %3d: %.3f\n", firsts[i], swfrac[firsts[i]]);
    printf("root depth on day 365: %.1f cm\n", rtdep);
    return 0;
}
