/*
 * Only registers the label component; its data is declared in the header.
 */
#include "hazards/type_obstacles.h"

DRAWGUARD_COMPONENT(TypeObstacles)
