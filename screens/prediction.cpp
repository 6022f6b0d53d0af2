/*
 * Defines the state the Water Balance dialog and its day editing share.
 */
#include "screens/prediction.h"

// The dialog resets both settings whenever it opens.
char predicted_cover = 'L';
float predicted_temp_offset = 0.0f;
EditDay edit_day;
