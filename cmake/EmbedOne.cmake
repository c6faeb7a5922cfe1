# Writes one embedded resource: a byte array plus a static registration in the resource table.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "#include \"resources.h\"\nnamespace {\nconst unsigned char data_[${size} + 1] = {\n${bytes}0};\nconst platform::ResourceRegistration reg_(\"${NAME}\", data_, ${size});\n}\n")
