// Qt by module path outside platform/ and the chart: refused.
#include <QtCore/QList>
