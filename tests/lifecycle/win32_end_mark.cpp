// A library that the lifecycle host loads before the product's DLL, so that at the end of the
// process the system runs its unload step after the product's one and before the C runtime's.
// Its unload step sets a named event that the test made and that it opened beforehand: no heap,
// no file, nothing but one call to the system, since the system has ended every other thread,
// maybe with a heap lock held. A set event therefore says that the product's unload step has
// returned, whatever happens later in the process's end.
#include <windows.h>

namespace {

HANDLE g_mark = nullptr;

}  // namespace

// Opens the event named name. True when it could.
extern "C" __declspec(dllexport) BOOL OpenEndMark(const char* name) {
    g_mark = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
    return g_mark != nullptr ? TRUE : FALSE;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved != nullptr && g_mark != nullptr) {
        SetEvent(g_mark);
    }
    return TRUE;
}
