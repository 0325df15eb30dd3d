// QRV_CONSTINIT: the compiler refuses a variable so marked unless it is constant-initialised,
// that is, made when the library is compiled and valid before any code of the library has run.
// Process-wide holders and locks carry it, so that none of them depends on the order in which
// the platform runs the library's initialisers, or on whether it has run them yet.
#pragma once

#if defined(__cpp_constinit) && __cpp_constinit >= 201907L
#define QRV_CONSTINIT constinit
#elif defined(__clang__)
#define QRV_CONSTINIT [[clang::require_constant_initialization]]
#elif defined(__GNUC__)
#define QRV_CONSTINIT __constinit
#else
#error "QRV_CONSTINIT needs a compiler that checks constant initialisation"
#endif
