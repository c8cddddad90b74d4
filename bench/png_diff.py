#!/usr/bin/env python3
# Compares two PNGs of the same size (RGB or RGBA, 8 bits): pixels differing by more than 2 levels.
#   bench/png_diff.py a.png b.png
import sys, zlib, struct
def load(p):
    d=open(p,'rb').read(); i=8; idat=b''
    while i<len(d):
        n,=struct.unpack('>I',d[i:i+4]); t=d[i+4:i+8]; c=d[i+8:i+8+n]; i+=12+n
        if t==b'IHDR': w,h,bd,ct=struct.unpack('>IIBB',c[:10])
        elif t==b'IDAT': idat+=c
    bpp={2:3,6:4}[ct]; raw=zlib.decompress(idat); s=w*bpp; out=bytearray(); prev=bytearray(s); o=0
    for y in range(h):
        f=raw[o]; line=bytearray(raw[o+1:o+1+s]); o+=1+s
        for x in range(s):
            a=line[x-bpp] if x>=bpp else 0; b=prev[x]; c=prev[x-bpp] if x>=bpp else 0
            if f==1: line[x]=(line[x]+a)&255
            elif f==2: line[x]=(line[x]+b)&255
            elif f==3: line[x]=(line[x]+((a+b)>>1))&255
            elif f==4:
                p=a+b-c; pa,pb,pc=abs(p-a),abs(p-b),abs(p-c)
                line[x]=(line[x]+(a if pa<=pb and pa<=pc else b if pb<=pc else c))&255
        out+=line; prev=line
    return w,h,bpp,out
w,h,bpp,a=load(sys.argv[1]); w2,h2,bpp2,b=load(sys.argv[2])
assert (w,h)==(w2,h2)
n=0; mx=0; bbox=[w,h,0,0]
for y in range(h):
    for x in range(w):
        i=(y*w+x)*bpp; j=(y*w+x)*bpp2
        d=max(abs(a[i+k]-b[j+k]) for k in range(3))
        if d>mx: mx=d
        if d>2:
            n+=1; bbox=[min(bbox[0],x),min(bbox[1],y),max(bbox[2],x),max(bbox[3],y)]
print(f"{sys.argv[1]} vs {sys.argv[2]}: {n} pixels differ by more than 2 (max {mx}), box {bbox if n else '-'}")
