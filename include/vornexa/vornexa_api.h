/* vornexaapi: client library for the e-document integration service.
 *
 * Five C functions. Texts are NUL-terminated UTF-16 (char16_t on Linux, wchar_t on Windows);
 * a null text argument counts as an empty text. Every non-null text the library returns
 * belongs to the caller until it is handed to VornexaFreeMemory, the only way to release it.
 * The test flag selects the test endpoint when its low byte is non-zero.
 */
#ifndef VORNEXA_VORNEXA_API_H
#define VORNEXA_VORNEXA_API_H

#include "vornexa/vornexa_version.h"

#if defined(_WIN32)
#include <wchar.h>
typedef wchar_t VornexaChar;
#if defined(VORNEXA_BUILDING_LIBRARY)
#define VORNEXA_API __declspec(dllexport)
#else
#define VORNEXA_API __declspec(dllimport)
#endif
#else
#if defined(__cplusplus)
typedef char16_t VornexaChar;
#else
#include <uchar.h>
typedef char16_t VornexaChar;
#endif
#define VORNEXA_API __attribute__((visibility("default")))
#endif

/* The Windows API calling convention on 32-bit Windows; the platform's C convention elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define VORNEXA_CALL __stdcall
#else
#define VORNEXA_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Logs in with a user name and a password; returns the access token or null. */
VORNEXA_API VornexaChar* VORNEXA_CALL VornexaLogin(const VornexaChar* userName,
                                                   const VornexaChar* password,
                                                   unsigned char isTest);
/* Logs in to the test endpoint with the test account setting; returns the access token or null. */
VORNEXA_API VornexaChar* VORNEXA_CALL VornexaTestLogin(void);
/* Exchanges a refresh token for a new access token; returns it or null. */
VORNEXA_API VornexaChar* VORNEXA_CALL VornexaRefreshToken(const VornexaChar* refreshToken,
                                                          unsigned char isTest);
/* Runs one generic command; returns the reply as JSON text, or null only when the library
 * runs out of memory while building it. */
VORNEXA_API VornexaChar* VORNEXA_CALL VornexaApiCall(const VornexaChar* method,
                                                     const VornexaChar* token,
                                                     const VornexaChar* jsonParams,
                                                     unsigned char isTest);
/* Releases a text returned by the functions above; null is ignored. */
VORNEXA_API void VORNEXA_CALL VornexaFreeMemory(VornexaChar* text);

#ifdef __cplusplus
}
#endif

#endif /* VORNEXA_VORNEXA_API_H */
