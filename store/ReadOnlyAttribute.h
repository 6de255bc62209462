#pragma once

namespace Stowhold {

// Marks a field as shown but not editable in an editor; it changes nothing while the game runs:
// `type.Field("templatePath", &SaveHandler::templatePath).Public().Mark<ReadOnlyAttribute>()`.
struct ReadOnlyAttribute {};

}  // namespace Stowhold
