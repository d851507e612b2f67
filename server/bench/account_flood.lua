-- wrk script: a flood of account creations with a taken name and of resets with bogus links, the
-- requests that once hashed a password before any cheap check.
local counter = 0
function request()
    counter = counter + 1
    if counter % 2 == 0 then
        return wrk.format("POST", "/api/v2/password_resets/complete",
            {["Content-Type"] = "application/x-www-form-urlencoded"},
            "password_reset%5Btoken%5D=" .. string.rep("ab", 32) .. "&password_reset%5Bpassword%5D=flooding+you")
    end
    local name = "Flood" .. counter
    return wrk.format("POST", "/api/v2/users", {["Content-Type"] = "application/x-www-form-urlencoded"},
        "method=CREATE_ACCOUNT&user%5Bname%5D=" .. name .. "&user%5Bemail%5D=" .. name ..
        "%40example.org&user%5Bpassword%5D=flooding+you&user%5Bpassword_confirmation%5D=flooding+you")
end
