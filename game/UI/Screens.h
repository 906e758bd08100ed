#pragma once
// Every screen controller at once.

// Fresh controllers on their next use, as at the start of a run (tests run many in one process).
void ResetScreenControllers();
