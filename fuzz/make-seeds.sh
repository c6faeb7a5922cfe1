#!/usr/bin/env bash
# Makes the fuzz targets' seed inputs in fuzz/seeds/ from the demo worlds and the tests' cases.
# Run from anywhere; the result is kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
rm -rf fuzz/seeds
mkdir -p fuzz/seeds/{ini,numbers,script,picture,wave}
python3 - <<'PY'
import os, re, struct, glob
out = 'fuzz/seeds'
def put(kind, name, data):
    with open(os.path.join(out, kind, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('latin-1'))

# INI: the demo's data files as they are, and with a write after NUL bytes.
for i, p in enumerate(sorted(glob.glob('data/demo/*.dat') + glob.glob('data/demo/*.tvk') + glob.glob('data/demo/*.ini'))):
    data = open(p, 'rb').read()[:3000]
    put('ini', 'demo%d' % i, data)
    put('ini', 'demo%d-write' % i, data + b'\0vispar\0nauda\0 12 ')
for i, (sec, key, val) in enumerate([('a', 'b', 'c'), ('  A  ', ' b ', ' x\r\ny '), ('s', '\f[k', 'v'), ('s]', 'k', 'v'),
                                     ('s', 'k=', 'v'), ('s', ';k', 'v'), ('s', 'k', 'x' * 300)]):
    put('ini', 'write%d' % i, ('[a]\r\nb=1\r\n\r\n[s]\r\nk=old\r\n\0%s\0%s\0%s' % (sec, key, val)))

# Numbers and letters.
for i, t in enumerate(['12', '-3.5', ' 1 2 ', '1E308', '1e309', '-1D-5', '&H7FFF', '&hFFFF', '&O777', '&o8',
                       '&H' + 'F' * 300, '&O' + '7' * 400, '9' * 400, '0.' + '0' * 400 + '1', '2.5', '-32768.5',
                       '32767.49', 'abc', '', '+', '.', 'aa ee ii uu nj ch lj rj kj gj sh zh', 'Aa EE Sh ZH aaa',
                       'Tu pamosties uz sveshas salas krasta']):
    put('numbers', 'n%d' % i, t)

# Scripts: each script of the demo's main data file, and cases of the runner's tests.
scripts = {}
for line in open('data/demo/Galvenais.dat', encoding='latin-1'):
    m = re.match(r'^([A-Za-z_]+?)(kom|uzd|komand)\d+=(.*?)\r?$', line)
    if m:
        scripts.setdefault(m.group(1) + m.group(2), []).append(m.group(3))
for i, (name, lines) in enumerate(sorted(scripts.items())):
    put('script', 'demo%d' % i, '\n'.join(lines))
for i, s in enumerate(['[T]=[T]+a\nstop\n[T]=[T]+b', 'ja (1=1);\n[T]=x\nne\n[T]=y\n+++',
                       'ja ([A]>2);\n---\n[B]=1\n+++\nne\n[B]=2\n+++', '#galv.dat\\sakums\\bilde#=skats.bmp',
                       '[p]=prieks.dat\n#[p]\\nazis\\apraksts#=Ass', 'zin-Sveiks, celotaaj!', 'skana(kl.wav)',
                       '->otrs\n[T]=[T]+3', ':kpoga:[T]=1', '[A]=&H10|[B]=[A]*2|[C]=[B]/0',
                       'laiks(10)\n:>[T]=[T]+1', 'filma(x)', 'kaste(lade)', 'runa(vilks)', 'kars(vilks)',
                       'tirgus(vilks)', 'somah:nazis', 'izm(1)', 'aizvieto:a:b', '-beigt-']):
    put('script', 'case%d' % i, s)

# Pictures: the small ones of the demo worlds and the programs' art.
small = [p for p in sorted(glob.glob('data/demo/**/*', recursive=True) + glob.glob('data/intro/**/*', recursive=True)
                          + glob.glob('game/art/*') + glob.glob('intro/art/*'))
         if os.path.isfile(p) and os.path.splitext(p)[1].lower() in ('.dib', '.gif', '.jpg', '.bmp', '.png')
         and os.path.getsize(p) <= 6000]
for i, p in enumerate(small[:24]):
    put('picture', 'art%d%s' % (i, os.path.splitext(p)[1].lower()), open(p, 'rb').read())
# One uncompressed 8-bit BMP and one RLE8 BMP of 4 x 2.
pal = b''.join(bytes([c, c, c, 0]) for c in range(4))
def bmp(compression, pixels):
    off = 14 + 40 + len(pal)
    head = struct.pack('<IiiHHIIiiII', 40, 4, 2, 1, 8, compression, len(pixels), 2835, 2835, 4, 0)
    return b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off) + head + pal + pixels
put('picture', 'rgb8.bmp', bmp(0, bytes([0, 1, 2, 3] * 2)))
put('picture', 'rle8.bmp', bmp(1, bytes([4, 1, 0, 0, 2, 2, 2, 3, 0, 1])))

# Waves: the demo's short one, and short cuts of the others with their data size mended.
def wave(p, keep):
    data = open(p, 'rb').read()
    at = data.find(b'data')
    body = data[at + 8: at + 8 + keep]
    return data[:4] + struct.pack('<I', at + 8 + len(body) - 8) + data[8:at + 4] + struct.pack('<I', len(body)) + body
for i, p in enumerate(sorted(glob.glob('data/demo/**/*.wav', recursive=True) + glob.glob('data/intro/**/*.wav', recursive=True))):
    put('wave', 'demo%d.wav' % i, wave(p, 600))
aiff = b'COMM' + struct.pack('>IHIH', 18, 1, 16, 8) + bytes([0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0]) + \
       b'SSND' + struct.pack('>III', 8 + 16, 0, 0) + bytes(range(16))
put('wave', 'tone.aiff', b'FORM' + struct.pack('>I', 4 + len(aiff)) + b'AIFF' + aiff)
PY
ls fuzz/seeds/* | head -0
for d in fuzz/seeds/*; do echo "$(basename "$d"): $(ls "$d" | wc -l) seeds"; done
