#!/usr/bin/env python3
"""The "OutboxInvoice_GetFiltered" exchange of invoice_bench made from Python with urllib and
json: POST the same request, read the same 10,000-invoice answer (about 10 MB) from an
in-process server, parse it and write the reply envelope back as compact JSON text.

Run: python3 bench/invoice_urllib.py [repetitions]
"""
import http.server
import json
import statistics
import sys
import threading
import time
import urllib.request

PATH = "/api/IntegrationGidenFatura/GetOutboxInvoiceFilter"
PARAMS = b'{"pageCount":1,"pageSize":10000}'
ITEMS = 10000

UBL = (
    '<?xml version=\\"1.0\\" encoding=\\"UTF-8\\"?><Invoice xmlns=\\"urn:oasis:names:'
    'specification:ubl:schema:xsd:Invoice-2\\"><cbc:ID>VNX{i}</cbc:ID><cbc:Note>Ödeme 30 gün '
    "içinde yapılacaktır; teslimat adresi sipariş formundadır.</cbc:Note><cac:InvoiceLine>"
    '<cbc:InvoicedQuantity unitCode=\\"C62\\">3</cbc:InvoicedQuantity><cbc:LineExtensionAmount '
    'currencyID=\\"TRY\\">902.75</cbc:LineExtensionAmount><cac:Item><cbc:Name>Çelik vida M8 '
    "kutu (100 adet)</cbc:Name></cac:Item></cac:InvoiceLine></Invoice>"
)


def item(i):
    """The same invoice summary as AppendItem of invoice_bench.cpp."""
    day = i % 28 + 1
    return (
        f'{{"docNo":"VNX2024{i:09d}","ettn":"{(i * 2654435761) % 2**32:08x}-1c2d-4e5f-8a9b-'
        f'{i:012d}","accountName":"Müşteri Ticaret A.Ş. {i}",'
        f'"identifier":"{1000000000 + i:010d}",'
        f'"docStatus":"Approved","docDate":"2024-03-{day:02d}T10:20:30.000Z",'
        f'"createDate":"2024-03-{day:02d}T10:21:00.125Z","taxTotal":{i % 500}.5,'
        f'"tax20":{i % 500}.5,"tax18":0,"tax10":0,"tax9":0,"tax8":0,"tax1":0,'
        f'"payableAmount":{i % 3000}.25,"taxExclusiveAmount":{i % 2500}.75,"currencyRate":1,'
        f'"profile":"TICARIFATURA","invoiceType":"SATIS","currencyCode":"TRY",'
        f'"ublXml":"{UBL.format(i=i)}","isRead":false,"refNo":"REF-{i}"}}'
    )


ANSWER = (
    '{"status":true,"message":"Listed","exceptionMessage":"","data":['
    + ",".join(item(i) for i in range(ITEMS))
    + '],"totalCount":10000}'
).encode("utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(ANSWER)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(ANSWER)
        self.close_connection = True

    def log_message(self, *args):
        pass


def call(url):
    request = urllib.request.Request(
        url,
        data=PARAMS,
        method="POST",
        headers={
            "Authorization": "Bearer bench-token",
            "Header": "Bearer bench-token",
            "Content-Type": "application/json",
            "Accept": "application/json",
        },
    )
    with urllib.request.urlopen(request) as response:
        answer = json.loads(response.read().decode(response.headers.get_content_charset("utf-8")))
    envelope = {
        "status": "success" if answer.get("status") is not False else "error",
        "method": "GetOutboxInvoiceFilter",
        "response": answer,
        "message": answer.get("message", "Invoice filter retrieved successfully"),
    }
    return json.dumps(envelope, ensure_ascii=False, separators=(",", ":"))


def main():
    repetitions = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}{PATH}"
    call(url)  # warm up
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        call(url)
        times.append((time.perf_counter() - start) * 1000)
    server.shutdown()
    print(f"answer_bytes={len(ANSWER)} repetitions={repetitions}")
    print(f"urllib+json: median {statistics.median(times):.1f} ms, min {min(times):.1f} ms, "
          f"mean {statistics.mean(times):.1f} ms")


if __name__ == "__main__":
    main()
