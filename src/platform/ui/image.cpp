#include "platform/ui/image.h"

namespace eng {

}  // namespace eng
