// The system this part of the platform serves.
#include "platform/system.h"

const System kThisSystem = System::kBrowser;
