/*
 * Binds the record's two JSON keys to its members.
 */
#include "sdk/services/api_result_ob.h"

#include "engine/assets/fields.h"

namespace Myapi {

void ApiResultOb::fields(engine::Fields& f) { f("message", message)("status", status); }

}  // namespace Myapi
