#!/usr/bin/env python3
# Saves the 1280 x 720 top left of an X display (an Xvfb running the game) as a PNG:
#   bench/window_shot.py :N out.png
import ctypes, zlib, struct, sys
x=ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype=ctypes.c_void_p
x.XDefaultRootWindow.restype=ctypes.c_ulong; x.XDefaultRootWindow.argtypes=[ctypes.c_void_p]
x.XGetImage.restype=ctypes.c_void_p
x.XGetImage.argtypes=[ctypes.c_void_p,ctypes.c_ulong,ctypes.c_int,ctypes.c_int,ctypes.c_uint,ctypes.c_uint,ctypes.c_ulong,ctypes.c_int]
x.XGetPixel.restype=ctypes.c_ulong; x.XGetPixel.argtypes=[ctypes.c_void_p,ctypes.c_int,ctypes.c_int]
d=x.XOpenDisplay(sys.argv[1].encode()); root=x.XDefaultRootWindow(d)
W,H=1280,720
img=x.XGetImage(d,root,0,0,W,H,0xffffffff,2)
# XImage: width,height,xoffset,format,data*,...; read data pointer and bytes_per_line
class XImage(ctypes.Structure):
    _fields_=[('width',ctypes.c_int),('height',ctypes.c_int),('xoffset',ctypes.c_int),('format',ctypes.c_int),('data',ctypes.c_void_p),('byte_order',ctypes.c_int),('bitmap_unit',ctypes.c_int),('bitmap_bit_order',ctypes.c_int),('bitmap_pad',ctypes.c_int),('depth',ctypes.c_int),('bytes_per_line',ctypes.c_int),('bits_per_pixel',ctypes.c_int)]
im=XImage.from_address(img)
buf=ctypes.string_at(im.data, im.bytes_per_line*H)
raw=bytearray()
for y in range(H):
    raw.append(0)
    row=buf[y*im.bytes_per_line:y*im.bytes_per_line+W*4]
    for i in range(0,W*4,4): raw+=bytes((row[i+2],row[i+1],row[i]))
def chunk(t,c): return struct.pack('>I',len(c))+t+c+struct.pack('>I',zlib.crc32(t+c)&0xffffffff)
open(sys.argv[2],'wb').write(b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',W,H,8,2,0,0,0))+chunk(b'IDAT',zlib.compress(bytes(raw)))+chunk(b'IEND',b''))
