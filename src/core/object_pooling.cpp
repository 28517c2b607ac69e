/*
 * Registers the pool component; the pooling itself is static template code.
 */
#include "core/object_pooling.h"

DRAWGUARD_COMPONENT(ObjectPooling)
