// Qt outside platform/ and the chart: refused.
#include <QString>
