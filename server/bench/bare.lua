-- wrk script: the yardstick, a POST doing one small write and answering 500 bytes.
wrk.method = "POST"
wrk.body = "x=1"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
