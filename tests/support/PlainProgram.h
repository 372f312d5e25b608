#ifndef TESTS_SUPPORT_PLAINPROGRAM_H
#define TESTS_SUPPORT_PLAINPROGRAM_H

// What a shell command puts before a program built without the sanitizers, as a host
// builds its own, that loads the libraries of a build with them (QX_SANITIZED): the
// libraries bring the sanitizers' runtime in second, which then cannot follow the
// program's threads to tell leaks.
#ifdef QX_SANITIZED
constexpr char kPlainProgramEnvironment[] = "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 ";
#else
constexpr char kPlainProgramEnvironment[] = "";
#endif

#endif
