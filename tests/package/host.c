/* A tiny host built against the installed package: it calls one export that needs no network
 * and checks the answer, so that the header, the library and the package files fit together. */
#include <stdio.h>
#include <vornexa/vornexa_api.h>

/* The expected answer as UTF-16: {"status":"error","message":"Unsupported method: Nope"} */
static const VornexaChar kExpected[] =
    u"{\"status\":\"error\",\"message\":\"Unsupported method: Nope\"}";

static int Equals(const VornexaChar* a, const VornexaChar* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

int main(void) {
  /* The host takes every export's address, so that linking it proves all five names (and the
   * header's calling convention); it calls only the ones that need no network. */
  volatile struct {
    VornexaChar*(VORNEXA_CALL* login)(const VornexaChar*, const VornexaChar*, unsigned char);
    VornexaChar*(VORNEXA_CALL* testLogin)(void);
    VornexaChar*(VORNEXA_CALL* refreshToken)(const VornexaChar*, unsigned char);
    VornexaChar*(VORNEXA_CALL* apiCall)(const VornexaChar*, const VornexaChar*, const VornexaChar*,
                                        unsigned char);
    void(VORNEXA_CALL* freeMemory)(VornexaChar*);
  } api = {VornexaLogin, VornexaTestLogin, VornexaRefreshToken, VornexaApiCall, VornexaFreeMemory};
  VornexaChar* reply = api.apiCall(u"Nope", u"", u"{}", 0);
  int same = reply != NULL && Equals(reply, kExpected);
  api.freeMemory(reply);
  printf("vornexaapi %d.%d.%d: %s\n", VORNEXA_VERSION_MAJOR, VORNEXA_VERSION_MINOR,
         VORNEXA_VERSION_PATCH, same ? "ok" : "unexpected reply");
  return same ? 0 : 1;
}
