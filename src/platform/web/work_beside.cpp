// Work done beside the game's thread of play, in the browser: its build has no threads, so the work is done at once.
#include "platform/work_beside.h"

struct WorkBeside::Thread {};

WorkBeside::WorkBeside(void (*work)(void* context), void* context) { work(context); }

WorkBeside::~WorkBeside() = default;

void WorkBeside::Finish() {}
