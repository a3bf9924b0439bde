#include "kinds/sqlite/USqliteWriter.h"
